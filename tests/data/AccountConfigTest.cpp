#include "DataTestSupport.h"

#include "data/AccountConfig.h"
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
    "CurrentSelectLevel"};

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

    std::vector<std::filesystem::path> MovedAside() {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder / "Save"))
            if (entry.path().filename().string().starts_with("Account.dat.unreadable-"))
                found.push_back(entry.path());
        return found;
    }
};

TEST_F(AccountStartUp, FirstLaunchCreatesTheNineteenItemsInOrder) {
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

} // namespace
