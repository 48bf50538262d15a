#include "CaseName.h"
#include "TestSandbox.h"
#include "structure/FortCode.h"
#include "structure/LevelDescription.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace bf::test {
namespace {

using nlohmann::json;

std::vector<std::filesystem::path> ShippedLevels() {
    std::vector<std::filesystem::path> files;
    for (int level = 1; std::filesystem::exists(fmt::format("{}/scenes/Level_{:02d}.json", BF_SOURCE_DIR, level)); ++level)
        files.emplace_back(fmt::format("{}/scenes/Level_{:02d}.json", BF_SOURCE_DIR, level));
    return files;
}

TEST(FortCode, EveryShippedLevelComesBackFromItsCodeAsItWasWritten) {
    std::vector<std::filesystem::path> levels = ShippedLevels();
    ASSERT_GE(levels.size(), 16u);
    for (const std::filesystem::path& file : levels) {
        SCOPED_TRACE(file.filename().string());
        json description = FortCode::DescriptionOfFile(file.string());
        std::string code = FortCode::Encode(description);
        EXPECT_TRUE(FortCode::LooksLikeCode(code)) << code;
        EXPECT_LT(code.size(), 1000u) << "a shipped level fits a short link";
        EXPECT_EQ(FortCode::DecodeJson(code), description);
        EXPECT_EQ(FortCode::Decode(code), LevelDescription::Parse(description));
    }
}

TEST(FortCode, ABareDescriptionGivesTheSameCodeAsItsScene) {
    json description = FortCode::DescriptionOfFile(std::string(BF_SOURCE_DIR) + "/scenes/Level_03.json");
    std::filesystem::path bare = TestSandbox::Current().dataFolder() / "fort.json";
    std::ofstream(bare) << description.dump(2);
    EXPECT_EQ(FortCode::Encode(FortCode::DescriptionOfFile(bare.string())), FortCode::Encode(description));
    std::ofstream(bare) << R"({"objects": []})";
    EXPECT_THROW(FortCode::DescriptionOfFile(bare.string()), std::runtime_error);
}

// A code whose outer layer is sound, holding `inside` (short keys, as a code holds them).
std::string Holding(const json& inside) { return FortCode::Wrap(FortCode::cVersion, json::to_msgpack(inside)); }

json Nested(int depth) {
    json value = 1;
    for (int i = 0; i < depth; ++i)
        value = json::array({value});
    return value;
}

// A one-part fort in the code's own keys: a wall of `size` cells at `at`.
json ShortFort(json parts) { return {{"a", "Made"}, {"c", 1}, {"g", {"#ff0000"}}, {"j", std::move(parts)}}; }
json ShortWall(const char* name, json at, json size) { return {{"m", name}, {"n", "wall"}, {"o", at}, {"p", size}, {"h", {2, 4, 1}}}; }

struct RefusedCase {
    const char* name;
    std::function<std::string(const std::string& good)> code;
    const char* says;
};

std::string Flip(std::string code, size_t at) {
    code[at] = code[at] == 'A' ? 'B' : 'A';
    return code;
}

const RefusedCase cRefused[] = {
    {"damaged in the middle", [](const std::string& good) { return Flip(good, good.size() / 2); }, "damaged"},
    {"damaged version letter", [](const std::string& good) { return Flip(good, 0); }, "damaged, or from another version"},
    {"cut short by a letter", [](const std::string& good) { return good.substr(0, good.size() - 1); }, "cut short"},
    {"cut short by half", [](const std::string& good) { return good.substr(0, good.size() / 2); }, "cut short"},
    {"a few letters", [](const std::string&) { return std::string("AAAA"); }, "cut short"},
    {"empty", [](const std::string&) { return std::string(); }, "empty"},
    {"oversized", [](const std::string&) { return std::string(FortCode::cMaxLength + 1, 'A'); }, "more than"},
    {"not url safe", [](const std::string& good) { return good.substr(0, 8) + "+/=" + good.substr(8); }, "character"},
    {"another version", [](const std::string& good) { return FortCode::Wrap(FortCode::cVersion + 1, FortCode::Unwrap(good)); }, "another version"},
    {"no fort inside", [](const std::string&) { return Holding(json::array({1, 2})); }, "holds no fort"},
    {"nested too deep", [](const std::string&) { return Holding({{"j", Nested(2000)}}); }, "holds no fort"},
    {"a key no code has", [](const std::string&) { return Holding({{"zz", 1}}); }, "damaged"},
    {"a faulty description", [](const std::string&) { return Holding({{"a", "Made"}}); }, "refused"},
    {"overlapping parts",
     [](const std::string&) { return Holding(ShortFort({ShortWall("A", {0, 0, 0}, {4, 4, 1}), ShortWall("B", {2, 0, 0}, {4, 4, 1})})); }, "overlaps"},
    {"resting on nothing", [](const std::string&) { return Holding(ShortFort({ShortWall("A", {0, 3, 0}, {4, 4, 1})})); }, "rests on nothing"},
    {"too many blocks", [](const std::string&) { return Holding(ShortFort({ShortWall("A", {0, 0, 0}, {40, 20, 1})})); }, "blocks, more than"},
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class FortCodeRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(FortCodeRefused, WithAClearMessage) {
    std::string good = FortCode::Encode(FortCode::DescriptionOfFile(std::string(BF_SOURCE_DIR) + "/scenes/Level_02.json"));
    std::string code = GetParam().code(good);
    try {
        FortCode::Decode(code);
        FAIL() << "accepted " << code;
    } catch (const FortCodeError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().says), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FortCodeRefused, ::testing::ValuesIn(cRefused),
                         [](const ::testing::TestParamInfo<RefusedCase>& param) { return CaseName(param.param.name); });

TEST(FortCode, AFortTooBigOrFaultyGetsNoCode) {
    json big = {{"title", "Big"}, {"par", 1}, {"palette", {"#ff0000"}},
                {"parts", {{{"name", "A"}, {"shape", "wall"}, {"size", {40, 20, 1}}, {"group", {2, 4, 1}}}}}};
    EXPECT_THROW(FortCode::Encode(big), FortCodeError);
    big["parts"][0]["at"] = {0, 3, 0};
    big["parts"][0]["size"] = {4, 4, 1};
    EXPECT_THROW(FortCode::Encode(big), DescriptionError);
}

} // namespace
} // namespace bf::test
