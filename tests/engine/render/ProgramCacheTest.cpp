/*
 * Checks that the renderer keeps its compiled programs on disk and uses them again without
 * changing the picture. Each draw starts a complete engine and renderer, renders one frame and
 * shuts down, so the folder is all that carries programs from one draw to the next. How many were
 * loaded rather than compiled is read from the log. The tests then damage a kept file, or block
 * the folder, and expect the same picture along with a fresh compile.
 */
#include "TestSandbox.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace bf {
namespace {

// Moves on by one character after each hit, so overlapping matches count too.
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Binary mode keeps the bytes and the length exact. A file that cannot be opened gives an empty
// string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Starts a renderer that keeps its programs in the test's folder and draws a box, the sky and
// a UI panel, so that every program is used.
class ProgramCacheTest : public test::SandboxTest {
protected:
    PixelImage Draw() {
        Log::SetEcho(false);
        Input::Reset();
        auto engine = std::make_unique<Engine>();
        SceneManager::RegisterBuilder("Known", [](Scene&) {});
        SceneManager::LoadSceneNow("Known");
        GraphicsOptions options;
        options.headless = false;
        // Offscreen but not headless: real programs and real pixels are needed here, without a
        // window.
        options.offscreen = true;
        options.programCache = Folder();
        Renderer& renderer = Renderer::Install(*engine, options);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        cam->transform().SetPosition({0.0f, 2.0f, -10.0f});
        cam->transform().LookAt({0.0f, 2.0f, 0.0f});
        GameObject* box = GameObject::Create("Box");
        box->transform().SetPosition({0.0f, 2.0f, 0.0f});
        box->AddComponent<MeshRenderer>(MeshKind::Box, glm::vec4(0.9f, 0.1f, 0.1f, 1.0f));
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* panel = RectTransform::CreateObject("Panel", &canvas->transform());
        panel->GetComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {40, 40}, {160, 160});
        panel->AddComponent<Image>(SpriteId::RoundedPanel)->color = glm::vec4(0.1f, 0.2f, 0.95f, 1.0f);
        engine->Frame();
        // The pixels are copied out before the engine goes, since the renderer must not be used
        // after the reset.
        PixelImage image = renderer.RenderToPixels();
        engine.reset();
        Input::Reset();
        return image;
    }
    // Draws and tells how many programs came from kept binaries.
    size_t DrawCountingKept(PixelImage& image) {
        // The log keeps the lines of earlier draws in the same test, so only the difference
        // belongs to this one.
        size_t before = Count(test::TestSandbox::LogText(), "from the kept binary");
        image = Draw();
        return Count(test::TestSandbox::LogText(), "from the kept binary") - before;
    }
    std::filesystem::path Folder() const { return test::TestSandbox::Current().dataFolder() / "shaders"; }
};

TEST_F(ProgramCacheTest, KeptProgramsDrawTheSamePicture) {
    PixelImage compiled, kept;
    // The folder starts out empty, so everything is compiled; the second draw below finds what
    // this one left.
    EXPECT_EQ(DrawCountingKept(compiled), 0u);
    ASSERT_TRUE(std::filesystem::exists(Folder() / "mesh.glprogram"));
    EXPECT_EQ(DrawCountingKept(kept), 4u) << "mesh, sprite, sky and depth";
    ASSERT_EQ(compiled.width, kept.width);
    EXPECT_TRUE(compiled.rgba == kept.rgba);
}

// The layout of a kept file: magic, key, format, length and checksum (8 bytes each), the blob.
std::string WithBlob(const std::string& file, const std::string& blob) {
    uint64_t length = blob.size(), checksum = 0xcbf29ce484222325ull;
    // Read as unsigned char, since a negative char would be sign-extended and spoil the upper
    // bits. The product wraps at 64 bits.
    for (unsigned char c : blob)
        checksum = (checksum ^ c) * 0x100000001b3ull;
    std::string out = file.substr(0, 24);
    out.append(reinterpret_cast<const char*>(&length), 8);
    out.append(reinterpret_cast<const char*>(&checksum), 8);
    return out + blob;
}

TEST_F(ProgramCacheTest, ABrokenOrStaleBinaryIsCompiledAgainAndKeptAnew) {
    PixelImage reference;
    DrawCountingKept(reference);
    const std::filesystem::path file = Folder() / "mesh.glprogram";
    const std::string whole = ReadAll(file);
    // The header is five fields of 8 bytes, so anything beyond 40 means there is a blob to damage.
    ASSERT_GT(whole.size(), 40u);
    std::string flipped = whole, otherKey = whole;
    flipped[whole.size() / 2] = static_cast<char>(flipped[whole.size() / 2] ^ 0x55);
    // Byte 8 is the first of the key, right after the magic, so the rest of the file stays intact.
    otherKey[8] = static_cast<char>(otherKey[8] ^ 0x01);
    std::string refused = whole.substr(40);
    // The xor with a nonzero value changes every byte of the blob while its length stays the same.
    for (char& c : refused)
        c = static_cast<char>(c ^ 0x5a);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {{"empty", ""},
                          {"cut short", whole.substr(0, whole.size() / 2)},
                          {"one byte changed", flipped},
                          {"another driver or other sources", otherKey},
                          {"trailing bytes", whole + "x"},
                          {"a blob the driver refuses", WithBlob(whole, refused)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the next draw reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        PixelImage image;
        EXPECT_EQ(DrawCountingKept(image), 3u) << "all but the broken one";
        EXPECT_TRUE(image.rgba == reference.rgba);
        EXPECT_EQ(ReadAll(file).size(), whole.size()) << "kept anew";
        // A second draw must load all four, which shows that the file written in place of the
        // broken one is usable and not merely the right size.
        EXPECT_EQ(DrawCountingKept(image), 4u);
    }
    // Shows that the last kind of damage got past the file's own checks and reached the driver.
    EXPECT_NE(test::TestSandbox::LogText().find("the driver refused the kept binary"), std::string::npos);
}

TEST_F(ProgramCacheTest, AFolderThatCannotBeWrittenOnlyCostsTheCompile) {
    // Only the parent is created; the plain file then takes the folder's name, so no folder can be
    // made there.
    std::filesystem::create_directories(Folder().parent_path());
    std::ofstream(Folder()) << "a file where the folder would be";
    PixelImage first, second;
    EXPECT_EQ(DrawCountingKept(first), 0u);
    // Still zero on the second run, as the first could keep nothing; the picture must come out the
    // same anyway.
    EXPECT_EQ(DrawCountingKept(second), 0u);
    EXPECT_TRUE(first.rgba == second.rgba);
    EXPECT_NE(test::TestSandbox::LogText().find("could not keep its binary"), std::string::npos);
}

} // namespace
} // namespace bf
