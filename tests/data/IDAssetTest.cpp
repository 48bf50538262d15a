/*
 * Tests reading the shipped and the hand-made configuration: the asset with versions and
 * advertising ids, and the build settings that hold the save key. Both fall back to defaults when
 * a file or field is absent, but a field of the wrong type or a file that does not parse raises an
 * error. The content folder is a global override, so tests that depend on it set it first.
 */
#include "data/BuildSettings.h"
#include "data/IDAsset.h"
#include "data/SaveCipher.h"
#include "engine/core/Log.h"
#include "engine/platform/ContentFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace bf;

namespace {

TEST(IDAsset, TheShippedAssetHasEveryFieldForDesktopAds) {
    ContentFolder::Override(BF_SOURCE_DIR);
    IDAsset asset = IDAsset::Load(ContentFolder::Config() / "IDAsset.json");
    EXPECT_EQ(asset.mVersion, "1.0.0");
    EXPECT_EQ(asset.mCode, "1024");
    EXPECT_FALSE(asset.mAdSdkKey.empty());
    EXPECT_EQ(asset.mAndroidBannerID, "house-banner");
    EXPECT_EQ(asset.mAndroidInterID, "house-interstitial");
    EXPECT_EQ(asset.mAndroidRWID, "house-rewarded");
    nlohmann::json json = nlohmann::json::parse(std::ifstream(ContentFolder::Config() / "IDAsset.json"));
    // Looks at the raw JSON, because the loaded asset fills in defaults and would hide a field
    // missing from the file.
    for (const char* field : {"mVersion", "mCode", "mAndroidID", "mIOSID", "mAttributionKey", "mAdSdkKey", "mAndroidBannerID",
                              "mAndroidInterID", "mAndroidRWID", "mIOSBannerID", "mIOSInterID", "mIOSRWID"})
        EXPECT_TRUE(json.contains(field)) << field;
}

TEST(IDAsset, MissingFieldsKeepDefaultsAndBadOnesNameTheField) {
    IDAsset asset = IDAsset::FromJson(nlohmann::json{{"mAdSdkKey", "k"}}, "test.json");
    EXPECT_EQ(asset.mVersion, "1.0.0");
    EXPECT_EQ(asset.mCode, "1024");
    EXPECT_EQ(asset.mAndroidBannerID, "");
    EXPECT_EQ(asset.mAdSdkKey, "k");
    try {
        // A number where a string is expected must not fall back to the default.
        IDAsset::FromJson(nlohmann::json{{"mVersion", 3}}, "test.json");
        // Reached only if nothing was thrown. It records the failure and returns, so the handler
        // below does not catch it.
        FAIL();
    } catch (const std::runtime_error& e) {
        // The message has to give both the source name and the path of the field, so that a person
        // editing the file can find the mistake.
        EXPECT_NE(std::string(e.what()).find("test.json: /mVersion"), std::string::npos) << e.what();
    }
}

TEST(IDAsset, AMissingFileGivesTheDefaultsAndAWarning) {
    Log::SetEcho(false);
    // Empties the history so that the warning found below must come from this load.
    Log::ClearHistory();
    auto missing = std::filesystem::temp_directory_path() / "bf-no-such-config" / "IDAsset.json";
    IDAsset asset = IDAsset::LoadOrDefaults(missing);
    EXPECT_EQ(asset.mVersion, "1.0.0");
    EXPECT_EQ(asset.mCode, "1024");
    EXPECT_EQ(asset.mAdSdkKey, "");
    EXPECT_TRUE(Log::Contains(missing.string() + " is missing"));
    // A file that is there but broken is still an error naming it.
    auto broken = std::filesystem::temp_directory_path() / ("bf-broken-IDAsset-" + std::to_string(::getpid()) + ".json");
    std::ofstream(broken) << "{not json";
    // Falling back to defaults here would hide a typing mistake, so only absence is forgiven.
    EXPECT_THROW(IDAsset::LoadOrDefaults(broken), std::runtime_error);
    std::filesystem::remove(broken);
}

// Goes through three states of one folder: a file without the setting, no file, and a file with
// it. Only the file changes between the calls, so SaveKey has to read it anew each time and must
// not keep an earlier answer.
TEST(BuildSettings, AnAbsentSaveKeySettingUsesTheDefaultKey) {
    auto folder = std::filesystem::temp_directory_path() / ("bf-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "config");
    std::ofstream(folder / "config" / "settings.json") << R"({"packageIdentifier": "com.breakfort.game"})";
    ContentFolder::Override(folder);
    EXPECT_EQ(BuildSettings::SaveKey(), "Kq7rTm2W");
    std::filesystem::remove(folder / "config" / "settings.json"); // no settings file at all
    EXPECT_EQ(BuildSettings::SaveKey(), "Kq7rTm2W");
    std::ofstream(folder / "config" / "settings.json") << R"({"saveKey": "Ab3dEf6H"})";
    EXPECT_EQ(BuildSettings::SaveKey(), "Ab3dEf6H");
    // Points back to the repository before the folder is deleted, so the override does not name a
    // folder that is gone.
    ContentFolder::Override(BF_SOURCE_DIR);
    std::filesystem::remove_all(folder);
}

TEST(BuildSettings, TheShippedSaveKeyIsUsable) {
    ContentFolder::Override(BF_SOURCE_DIR);
    std::string key = BuildSettings::SaveKey();
    // Checked first, so an unusable key is reported as such before anything is encrypted with it.
    EXPECT_NO_THROW(SaveCipher::CheckKey(key));
    EXPECT_EQ(SaveCipher::Encrypt("", key), "A9Hw1GYUnyo="); // the key every existing save was written with
    EXPECT_EQ(BuildSettings::PackageIdentifier(), "com.breakfort.game");
}

} // namespace
