#include "TestSandbox.h"
#include "engine/core/Log.h"
#include "structure/FortCode.h"
#include "structure/FortDraft.h"
#include "structure/SavedForts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace bf::test {
namespace {

class SavedFortsTest : public SandboxTest {
protected:
    static nlohmann::json Fort(int par) {
        FortDraft draft;
        draft.par = par;
        EXPECT_EQ(draft.Place(FortDraft::Piece::Wall, {2, 1}, {9, 1}, 4), "");
        return draft.Describe();
    }
};

TEST_F(SavedFortsTest, KeepsTheNewestTwelveAsReadableFilesNewestFirst) {
    for (int i = 1; i <= SavedForts::cMaxForts + 3; ++i)
        SavedForts::Save(Fort(i));
    std::vector<SavedForts::Entry> forts = SavedForts::Load();
    ASSERT_EQ(forts.size(), static_cast<size_t>(SavedForts::cMaxForts));
    EXPECT_EQ(forts.front().level["par"], SavedForts::cMaxForts + 3);
    EXPECT_EQ(forts.back().level["par"], 4) << "the three oldest went";
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(SavedForts::Folder()))
        ++files;
    EXPECT_EQ(files, static_cast<size_t>(SavedForts::cMaxForts));
    const nlohmann::json file = nlohmann::json::parse(std::ifstream(SavedForts::Folder() / forts.front().file));
    EXPECT_EQ(file["tested"], true);
    EXPECT_EQ(file["level"], forts.front().level);
}

TEST_F(SavedFortsTest, AFileThatDoesNotPlayIsLeftOutWithAWarningAndAFortThatWouldNotIsNeverWritten) {
    const std::string good = SavedForts::Save(Fort(2));
    nlohmann::json hanging = Fort(3);
    hanging["parts"][0]["at"][1] = 3; // resting on nothing
    EXPECT_THROW(SavedForts::Save(hanging), std::exception);
    std::ofstream(SavedForts::Folder() / "fort_0007.json") << nlohmann::json({{"tested", true}, {"level", hanging}}).dump();
    std::ofstream(SavedForts::Folder() / "fort_0008.json") << "{ not json";
    Log::ClearHistory();
    std::vector<SavedForts::Entry> forts = SavedForts::Load();
    ASSERT_EQ(forts.size(), 1u);
    EXPECT_EQ(forts[0].file, good);
    EXPECT_TRUE(Log::Contains("fort_0007.json is left out"));
    EXPECT_TRUE(Log::Contains("fort_0008.json is left out"));
}

} // namespace
} // namespace bf::test
