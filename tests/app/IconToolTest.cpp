#include "app/IconTool.h"

#include "TestSandbox.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bf::test {
namespace {

class IconToolTest : public SandboxTest {};

TEST_F(IconToolTest, WritesTheIconAtItsSize) {
    for (bool maskable : {false, true}) {
        std::filesystem::path file = mFolder / (maskable ? "maskable.png" : "icon.png");
        std::vector<std::string> args = {"96", file.string()};
        if (maskable)
            args.push_back("--maskable");
        ASSERT_EQ(app::RunIconTool(args), 0);
        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr) << file;
        EXPECT_EQ(w, 96);
        EXPECT_EQ(h, 96);
        EXPECT_EQ(pixels[3], maskable ? 255 : 0) << "the top left corner";
        stbi_image_free(pixels);
    }
}

TEST_F(IconToolTest, RefusesBadUsageAndReportsAFileItCannotWrite) {
    const std::string file = (mFolder / "icon.png").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exit;
    };
    const Case cases[] = {
        {"no file", {"64"}, 2},
        {"too small", {"8", file}, 2},
        {"too large", {"9000", file}, 2},
        {"not a number", {"big", file}, 2},
        {"unknown flag", {"64", file, "--round"}, 2},
        {"folder missing", {"64", (mFolder / "missing" / "icon.png").string()}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::RunIconTool(c.args), c.exit);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

} // namespace
} // namespace bf::test
