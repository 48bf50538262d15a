#include "DataTestSupport.h"

#include "data/AccountConfig.h"
#include "data/AccountSchema.h"
#include "data/ConfigManager.h"
#include "data/DataItemJson.h"
#include "data/SaveCipher.h"
#include "data/SaveFileError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <regex>

using namespace bf;
using bf::test::ReadBytes;
using bf::test::WriteBytes;

namespace {

const std::vector<std::string> cAccountKeys = {
    "ID", "CreateTime", "LaunchCount", "VibrateOn", "Money", "Diamond", "Energy", "CannonCount", "EnergyTime", "Level",
    "World", "StageLevel", "mPierceCount", "mLaserCount", "Cannon", "UnLock_Cannon_01", "NewCannon", "UnLockCount",
    "CurrentSelectLevel", "Stars"};

class AccountStartUp : public bf::test::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        mData.reset(); // each launch brings its own
    }

    struct Run {
        std::string account; // JSON of the "Account" subtree after start-up, or empty
        std::vector<std::string> keys;
    };

    // One launch of the main UI scene: the data manager, then the configuration manager with
    // its account converter, built together as a scene is.
    Run Launch(uint32_t seed = 0) {
        Engine engine(Engine::Options{true, seed});
        engine.BeginBuild();
        GameObject* object = GameObject::Create("MainUI");
        auto* data = object->AddComponent<DataManager>();
        data->mSyncSaves = false;
        auto* converter = object->AddComponent<AccountConfig>();
        auto* config = object->AddComponent<ConfigManager>();
        config->mCSVConverterList.push_back(Ref<CSVConverter>(converter));
        engine.EndBuild();
        Run run;
        if (DataItemPtr account = data->getDataItemDeep("Account")) {
            run.account = DataItemJson::Serialise(*account);
            for (const DataItemPtr& item : account->mItemList)
                run.keys.push_back(item->mKey);
        }
        EXPECT_EQ(ConfigManager::mInstance, config);
        return run;
    }

    std::string Value(const Run& run, const std::string& key) {
        DataItemPtr item = DataItemJson::Parse(run.account);
        for (const DataItemPtr& child : item->mItemList)
            if (child->mKey == key)
                return child->mValue;
        return "<missing>";
    }

    std::string FileAccount(const std::string& name) {
        DataManager reader;
        reader.LoadDataItem("Account", name);
        return DataItemJson::Serialise(*reader.getDataItemDeep("Account"));
    }

    // A file that decrypts but is no item: the JSON of something else.
    static std::string SaveCipherText() { return "\xEF\xBB\xBF" + SaveCipher::Encrypt("{\"players\": []}", "Kq7rTm2W"); }

    // Writes an account file: the defaults with some values replaced (a null value removes the item).
    void WriteAccount(const std::string& name, const std::vector<std::pair<std::string, const char*>>& values,
                      bool noItems = false) {
        DataItemPtr account = AccountConfig::BuildDefaultAccount();
        for (const auto& [key, value] : values)
            for (auto it = account->mItemList.begin(); it != account->mItemList.end(); ++it)
                if ((*it)->mKey == key) {
                    if (value == nullptr)
                        account->mItemList.erase(it);
                    else
                        (*it)->mValue = value;
                    break;
                }
        if (noItems)
            account->mItemList.clear();
        std::filesystem::create_directories(mFolder / "Save");
        WriteBytes(SavePath(name), "\xEF\xBB\xBF" + SaveCipher::Encrypt(DataItemJson::Serialise(*account), "Kq7rTm2W"));
    }

    std::vector<std::filesystem::path> MovedAside() {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder / "Save"))
            if (entry.path().filename().string().starts_with("Account.dat.unreadable-"))
                found.push_back(entry.path());
        return found;
    }
};

TEST_F(AccountStartUp, FirstLaunchCreatesTheTwentyItemsInOrder) {
    Run run = Launch();
    EXPECT_EQ(run.keys, cAccountKeys);
    EXPECT_TRUE(std::filesystem::exists(SavePath("Account.dat")));
    EXPECT_EQ(FileAccount("Account.dat"), run.account);
    EXPECT_TRUE(std::regex_match(Value(run, "ID"), std::regex("[0-9]{14}[0-9a-zA-Z]{16}")));
    EXPECT_TRUE(std::regex_match(Value(run, "CreateTime"), std::regex("[0-9]{14}")));
    EXPECT_EQ(Value(run, "Level"), "1");
    EXPECT_EQ(Value(run, "mPierceCount"), "0");
    EXPECT_EQ(Value(run, "mLaserCount"), "0");
    EXPECT_EQ(Value(run, "Energy"), "5");
    EXPECT_EQ(Value(run, "VibrateOn"), "True");
    EXPECT_EQ(Value(run, "Cannon"), "Cannon_01");
    EXPECT_EQ(Value(run, "UnLock_Cannon_01"), "1");
    EXPECT_EQ(Value(run, "Stars"), "0000000000000000");
    EXPECT_TRUE(Log::Contains("Path : " + mFolder.string()));
    EXPECT_TRUE(Log::Contains("LoadDataItem:Account"));
}

TEST_F(AccountStartUp, SecondLaunchRecreatesNothing) {
    Run first = Launch();
    std::string bytes = ReadBytes(SavePath("Account.dat"));
    Run second = Launch();
    EXPECT_EQ(second.account, first.account);
    EXPECT_EQ(ReadBytes(SavePath("Account.dat")), bytes);
}

TEST_F(AccountStartUp, ADeletedFileGivesANewAccount) {
    Run first = Launch();
    std::filesystem::remove(SavePath("Account.dat"));
    Run second = Launch(12345); // another identifier even within the same second
    EXPECT_NE(Value(second, "ID"), Value(first, "ID"));
    EXPECT_EQ(second.keys, cAccountKeys);
}

TEST_F(AccountStartUp, AnOlderRecordLoadsUnchangedAndGainsTheStarsAtTheNextSave) {
    {
        // An account written before the stars: the other items, won levels and coins.
        DataItemPtr account = AccountConfig::BuildDefaultAccount();
        account->mItemList.pop_back();
        DataManager writer;
        writer.mSyncSaves = false;
        writer.AddDataItem(account, writer.mData);
        writer.AddData("Account.Level", "7", "");
        writer.SaveDataItem("Account", "Account.dat");
    }
    const std::string before = ReadBytes(SavePath("Account.dat"));
    ASSERT_EQ(FileAccount("Account.dat").find("Stars"), std::string::npos);

    Engine engine;
    engine.BeginBuild();
    GameObject* object = GameObject::Create("MainUI");
    auto* data = object->AddComponent<DataManager>();
    data->mSyncSaves = false;
    auto* converter = object->AddComponent<AccountConfig>();
    auto* config = object->AddComponent<ConfigManager>();
    config->mCSVConverterList.push_back(Ref<CSVConverter>(converter));
    engine.EndBuild();
    EXPECT_EQ(ReadBytes(SavePath("Account.dat")), before) << "loading writes nothing";
    EXPECT_EQ(data->getDataItemDeep("Account.Level")->mValue, "7");
    DataItemPtr account = data->getDataItemDeep("Account");
    ASSERT_EQ(account->mItemList.size(), cAccountKeys.size());
    EXPECT_EQ(account->mItemList.back()->mKey, "Stars");
    EXPECT_EQ(account->mItemList.back()->mValue, "0000000000000000");

    data->AddData("Account.Money", "5", "");
    config->SaveAccount();
    DataItemPtr saved = DataItemJson::Parse(FileAccount("Account.dat"));
    ASSERT_EQ(saved->mItemList.size(), cAccountKeys.size());
    EXPECT_EQ(saved->mItemList.back()->mKey, "Stars");
}

TEST_F(AccountStartUp, SaveAccountWritesTheAccountFile) {
    Engine engine;
    GameObject* object = GameObject::Create("MainUI");
    auto* data = object->AddComponent<DataManager>();
    data->mSyncSaves = false;
    auto* config = object->AddComponent<ConfigManager>();
    data->AddData("Account.Money", "42", "");
    config->SaveAccount();
    EXPECT_NE(FileAccount("Account.dat").find("\"42\""), std::string::npos);
}

TEST_F(AccountStartUp, AnUnreadableFileIsMovedAsideAndTheBackupLoads) {
    Launch();
    {
        Engine engine;
        GameObject* object = GameObject::Create("MainUI");
        auto* data = object->AddComponent<DataManager>();
        data->mSyncSaves = false;
        data->LoadDataItem("Account", "Account.dat");
        data->AddData("Account.Money", "300", "");
        data->SaveDataItem("Account", "Account.dat"); // the first file becomes the backup
    }
    std::string backup = FileAccount("Account.dat.bak");
    WriteBytes(SavePath("Account.dat"), "\xEF\xBB\xBF" "damaged!");
    Log::ClearHistory();

    Run run = Launch();
    EXPECT_EQ(run.account, backup);
    auto moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadBytes(moved[0]), "\xEF\xBB\xBF" "damaged!");
    EXPECT_EQ(FileAccount("Account.dat"), backup); // restored at once, so the next launch finds it
    EXPECT_TRUE(Log::Contains("Account.dat could not be read (format error"));
    EXPECT_TRUE(Log::Contains(moved[0].string()));
    EXPECT_TRUE(Log::Contains("loaded Account.dat.bak instead"));
}

TEST_F(AccountStartUp, AnUnreadableFileWithoutBackupGivesDefaults) {
    std::filesystem::create_directories(mFolder / "Save");
    WriteBytes(SavePath("Account.dat"), SaveCipherText());
    Run run = Launch();
    EXPECT_EQ(run.keys, cAccountKeys);
    EXPECT_EQ(MovedAside().size(), 1u);
    EXPECT_EQ(FileAccount("Account.dat"), run.account);
    EXPECT_TRUE(Log::Contains("no Account.dat.bak; created a new record"));

    // The same damage again: the earlier moved file is not replaced.
    WriteBytes(SavePath("Account.dat"), SaveCipherText());
    WriteBytes(SavePath("Account.dat.bak"), "also damaged");
    Log::ClearHistory();
    Run again = Launch();
    EXPECT_EQ(again.keys, cAccountKeys);
    EXPECT_EQ(MovedAside().size(), 2u);
    EXPECT_TRUE(Log::Contains("Account.dat.bak is unreadable too"));
}

TEST_F(AccountStartUp, AMissingFileBesideAGoodBackupRestoresTheBackup) {
    WriteAccount("Account.dat.bak", {{"Money", "300"}, {"Level", "6"}});
    std::string backupBytes = ReadBytes(SavePath("Account.dat.bak"));
    Run run = Launch();
    EXPECT_EQ(Value(run, "Money"), "300");
    EXPECT_EQ(Value(run, "Level"), "6");
    EXPECT_EQ(FileAccount("Account.dat"), run.account);
    EXPECT_EQ(ReadBytes(SavePath("Account.dat.bak")), backupBytes); // not overwritten by a new account
    EXPECT_TRUE(Log::Contains("Account.dat is missing; loaded Account.dat.bak instead"));
}

TEST_F(AccountStartUp, AFileThatCannotBeReadIsLeftInPlaceAndNotSavedOver) {
    WriteAccount("Account.dat.bak", {{"Level", "8"}});
    std::filesystem::create_directories(SavePath("Account.dat")); // the system refuses to read it
    Run run = Launch();
    EXPECT_EQ(Value(run, "Level"), "8");
    EXPECT_TRUE(std::filesystem::is_directory(SavePath("Account.dat")));
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_TRUE(Log::Contains("left it where it is"));
}

TEST_F(AccountStartUp, ADamagedFileThatCannotBeMovedAsideStillTriesTheBackup) {
    // A name so long that the moved-aside name no longer fits: the rename is refused.
    std::string name = std::string(240, 'a') + ".dat";
    DataManager data;
    data.mSyncSaves = false;
    std::filesystem::create_directories(mFolder / "Save");
    WriteBytes(SavePath(name), "\xEF\xBB\xBF" "damaged!");
    WriteBytes(SavePath(name + ".bak"),
               "\xEF\xBB\xBF" + SaveCipher::Encrypt(R"({"mKey":"Account","mItemList":[{"mKey":"Level","mValue":"3"}]})", "Kq7rTm2W"));
    bool created = false;
    auto outcome = data.LoadDataItemOrRecover("Account", name, [&] { created = true; });
    EXPECT_EQ(outcome, DataManager::LoadOutcome::Restored);
    EXPECT_FALSE(created);
    ASSERT_TRUE(data.getDataItemDeep("Account.Level"));
    EXPECT_EQ(data.getDataItemDeep("Account.Level")->mValue, "3");
    EXPECT_TRUE(Log::Contains("could not move it aside"));
}

// One bad value of one item, in a record that is otherwise the defaults (with "Level" 5 and
// a payout mark, so the mark's bound is the level).
struct BadItem {
    enum class Backup { None, AlsoBad, Good };
    std::string item;
    std::string value;       // the damaged value; "<missing>" removes the item
    std::string good;        // a valid value the backup holds in the Good case
    std::string fallback;    // what the item becomes without a good backup; empty: any valid value
    Backup backup = Backup::None;
    std::string name;
};

std::vector<BadItem> BadItems() {
    struct Row {
        const char* item;
        std::vector<std::string> bad;
        const char* good;
        const char* fallback;
    };
    const std::string arabicThree = "\xD9\xA3"; // U+0663, a digit to Unicode, not to the game
    const std::vector<Row> rows = {
        {"ID", {"", "short", "20260101120000abcdefghijklmno-", "20260101120000abcdefghijklmnopq"}, "20250101120000abcdefghijklmnop", ""},
        {"CreateTime", {"2026", "2026010112000x", ""}, "20250101120000", ""},
        {"LaunchCount", {"-1", "abc", "1.5"}, "4", "1"},
        {"VibrateOn", {"yes", "", "1", "True "}, "False", "True"},
        {"Money", {"abc", "", "1.5", " 3", arabicThree, "99999999999", "+-3"}, "250", "0"},
        {"Diamond", {"x", "1e3"}, "2", "0"},
        {"Energy", {"x", "1e3"}, "2", "5"},
        {"CannonCount", {"x", "1e3"}, "2", "0"},
        {"EnergyTime", {"2026", "2026010112000x"}, "20250101120000", ""},
        {"Level", {"-3", "0", "abc", "99999999", "1.5", "2147483647", "<missing>"}, "6", "1"},
        {"World", {"x", "1e3"}, "2", "1"},
        {"StageLevel", {"x", "1e3"}, "2", "1"},
        {"mPierceCount", {"-1", "abc", "\x1b[2J"}, "3", "0"},
        {"mLaserCount", {"-1", "abc"}, "3", "0"},
        {"Cannon", {"Cannon_09", "cannon_01", "", "Cannon_1"}, "Cannon_04", "Cannon_01"},
        {"NewCannon", {"2", "", "01"}, "1", "0"},
        {"UnLockCount", {"x", "1e3"}, "2", "0"},
        {"CurrentSelectLevel", {"x", "1e3"}, "2", "1"},
        {"Stars", {"3120", "4000000000000000", "31200000000000000", "312000000000000x"}, "3120000000000000", "0000000000000000"},
        {"DailyStars", {"20270103", "202701034", "202701033202701023", "2027010x3", "202701030"}, "202701023202701031", ""},
        // The level is 5: the mark stays within 0 to 5, and one below the level pays the next win.
        {"VictoryPaidLevel", {"abc", "", "1.5", " 3", arabicThree, "2147483647", "-1", "6"}, "5", "4"},
    };
    std::vector<BadItem> cases;
    for (const Row& row : rows)
        for (size_t i = 0; i < row.bad.size(); ++i)
            for (auto [backup, mode] : {std::pair{BadItem::Backup::None, "NoBackup"}, std::pair{BadItem::Backup::AlsoBad, "BadBackup"},
                                        std::pair{BadItem::Backup::Good, "GoodBackup"}})
                cases.push_back({row.item, row.bad[i], row.good, row.fallback, backup,
                                 std::string(row.item) + "_Bad" + std::to_string(i + 1) + "_" + mode});
    return cases;
}

class BadItemValues : public AccountStartUp, public ::testing::WithParamInterface<BadItem> {
protected:
    // The record of the case: the level and the payout mark set, then the one item changed.
    void WriteRecord(const std::string& name, const std::string& item, const std::string& value) {
        std::vector<std::pair<std::string, const char*>> values = {{"Level", "5"}};
        if (item != "Level")
            values.emplace_back(item, value == "<missing>" ? nullptr : value.c_str());
        else
            values[0].second = value == "<missing>" ? nullptr : value.c_str();
        WriteAccount(name, values);
        if (item == "VictoryPaidLevel")
            AddItem(name, "VictoryPaidLevel", value);
        else if (item != "Level")
            AddItem(name, "VictoryPaidLevel", "4");
        // An item a new account does not hold yet comes in after the others.
        if (item == "DailyStars")
            AddItem(name, item, value);
    }

    void AddItem(const std::string& name, const std::string& key, const std::string& value) {
        DataManager editor;
        editor.mSyncSaves = false;
        editor.LoadDataItem("Account", name);
        editor.AddData("Account." + key, value, "");
        editor.SaveDataItem("Account", name);
        std::filesystem::remove(SavePath(name + ".bak"));
    }
};

TEST_P(BadItemValues, TakeTheBackupElseTheDefaultWithOneLineNamingTheItem) {
    const BadItem& c = GetParam();
    WriteRecord("Account.dat", c.item, c.value);
    if (c.backup == BadItem::Backup::Good)
        WriteRecord("Account.dat.bak", c.item, c.good);
    else if (c.backup == BadItem::Backup::AlsoBad)
        WriteRecord("Account.dat.bak", c.item, c.value);
    Log::ClearHistory();
    Run run = Launch();

    std::string now = Value(run, c.item);
    if (c.backup == BadItem::Backup::Good) {
        EXPECT_EQ(now, c.good);
    } else if (!c.fallback.empty()) {
        EXPECT_EQ(now, c.fallback);
    }
    std::vector<std::string> problems = AccountSchema::Problems(*DataItemJson::Parse(run.account));
    EXPECT_TRUE(problems.empty()) << problems.front();
    if (c.item != "Level") {
        EXPECT_EQ(Value(run, "Level"), "5");
    }
    EXPECT_EQ(FileAccount("Account.dat"), run.account); // mended for good

    int lines = 0;
    for (const std::string& line : Log::History()) {
        lines += line.find("Account.dat: ") != std::string::npos;
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << "a raw control byte in the log";
    }
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Log::Contains("Account.dat: " + c.item + " "));
    EXPECT_EQ(Log::ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadItemValues, ::testing::ValuesIn(BadItems()),
                         [](const auto& testCase) { return testCase.param.name; });

TEST_F(AccountStartUp, EveryCheckedItemOfTheDefaultsIsValid) {
    DataItemPtr account = AccountConfig::BuildDefaultAccount();
    EXPECT_TRUE(AccountSchema::Problems(*account).empty());
    for (const DataItemPtr& item : account->mItemList) {
        if (!item->mKey.starts_with("UnLock_")) {
            EXPECT_NE(AccountSchema::Find(item->mKey), nullptr) << item->mKey << " has no rule";
        }
    }
}

TEST_F(AccountStartUp, AMissingLevelTakesTheBackupElseTheFirst) {
    WriteAccount("Account.dat", {{"Level", nullptr}});
    EXPECT_EQ(Value(Launch(), "Level"), "1");
    WriteAccount("Account.dat", {{"Level", nullptr}});
    WriteAccount("Account.dat.bak", {{"Level", "12"}});
    EXPECT_EQ(Value(Launch(), "Level"), "12");
}

TEST_F(AccountStartUp, AnAccountWithNoItemsTakesTheBackupElseTheDefaults) {
    WriteAccount("Account.dat", {}, true);
    Run fresh = Launch();
    EXPECT_EQ(fresh.keys, cAccountKeys);
    EXPECT_EQ(Value(fresh, "Level"), "1");

    WriteAccount("Account.dat", {}, true);
    WriteAccount("Account.dat.bak", {{"Level", "7"}, {"Money", "40"}});
    Log::ClearHistory();
    Run restored = Launch();
    EXPECT_EQ(restored.keys, cAccountKeys);
    EXPECT_EQ(Value(restored, "Level"), "7");
    EXPECT_EQ(Value(restored, "Money"), "40");
    EXPECT_TRUE(Log::Contains("the record had no items; took Account.dat.bak"));
}

TEST_F(AccountStartUp, AGoodRecordIsNotTouched) {
    WriteAccount("Account.dat", {{"Level", "+15"}, {"Money", "-20"}});
    std::string bytes = ReadBytes(SavePath("Account.dat"));
    Run run = Launch();
    EXPECT_EQ(Value(run, "Level"), "+15");
    EXPECT_EQ(ReadBytes(SavePath("Account.dat")), bytes);
    EXPECT_FALSE(Log::Contains("cannot use"));
}

} // namespace
