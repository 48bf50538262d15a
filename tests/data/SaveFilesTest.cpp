/*
 * Exercises saving and loading of data trees through real files: the tree becomes indented JSON,
 * is encrypted to Base64 and lands behind a byte order mark. Tests write through a DataManager or
 * place crafted bytes in the save folder, then load and inspect the tree, often with a second
 * manager so that nothing left in memory can hide a loss. Two tables cover damaged files, which
 * must leave the tree unchanged, and files with absent fields, which must still load. The rest
 * covers replacement of an existing file, using a static hook that runs just before the new file
 * takes the old one's place; a test that sets it has to clear it again.
 */
#include "DataTestSupport.h"

#include "data/DataItemJson.h"
#include "data/SaveCipher.h"
#include "data/SaveFile.h"
#include "data/SaveFileError.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace bf;
using bf::test::ReadBytes;
using bf::test::WriteBytes;

namespace {

constexpr const char* cBom = "\xEF\xBB\xBF";

class SaveFiles : public bf::test::DataFixture {
protected:
    // Covers what a round trip could lose: plain values, non-ASCII text, quotes that JSON must
    // escape, a note in the info field and a group nested inside a group.
    void FillAccount() {
        mData->AddData("Account.Money", "120", "");
        mData->AddData("Account.Level", "4", "");
        mData->AddData("Account.Name", "h\xC3\xA9llo \"quoted\"", "note");
        mData->AddData("Account.Deep.Inner", "x", "");
    }
    // Writes a save file holding `json`, encrypted with `key`.
    void WriteSave(const std::string& name, const std::string& json, const std::string& key, bool bom = true) {
        // Makes the save folder first, so the helper works without an earlier save having created
        // it.
        std::filesystem::create_directories(SavePath("").parent_path());
        WriteBytes(SavePath(name), (bom ? cBom : "") + SaveCipher::Encrypt(json, key));
    }
};

// Walks both trees in step, comparing children by position, so a changed order counts as a
// difference.
void ExpectSameTree(const DataItem& a, const DataItem& b) {
    EXPECT_EQ(a.mKey, b.mKey);
    EXPECT_EQ(a.mIsDataGroup, b.mIsDataGroup);
    EXPECT_EQ(a.mValue, b.mValue);
    EXPECT_EQ(a.mInfo, b.mInfo);
    // ASSERT leaves this call when the sizes differ, which keeps the loop below from indexing past
    // the shorter list.
    ASSERT_EQ(a.mItemList.size(), b.mItemList.size()) << a.mKey;
    for (size_t i = 0; i < a.mItemList.size(); ++i)
        ExpectSameTree(*a.mItemList[i], *b.mItemList[i]);
}

TEST_F(SaveFiles, FileIsBomThenOneLineOfBase64OfPrettyJson) {
    mData->AddData("Audio.AudioOn", "True", "");
    mData->SaveDataItem("Audio", "Audio.dat");
    std::string bytes = ReadBytes(SavePath("Audio.dat"));
    ASSERT_TRUE(bytes.starts_with(cBom));
    // The byte order mark is three bytes long; what follows has to be Base64 alone.
    std::string text = bytes.substr(3);
    EXPECT_EQ(text.find_first_of("\r\n "), std::string::npos);
    // An exact comparison, so field order, the four-space indent, "[]" for an empty list and the
    // absence of a final line break are all part of the format. Flags are JSON booleans, while the
    // value "True" stays text.
    EXPECT_EQ(SaveCipher::Decrypt(text, "Kq7rTm2W"),
              "{\n"
              "    \"mKey\": \"Audio\",\n"
              "    \"mIsDataGroup\": true,\n"
              "    \"mValue\": \"\",\n"
              "    \"mInfo\": \"\",\n"
              "    \"mItemList\": [\n"
              "        {\n"
              "            \"mKey\": \"AudioOn\",\n"
              "            \"mIsDataGroup\": false,\n"
              "            \"mValue\": \"True\",\n"
              "            \"mInfo\": \"\",\n"
              "            \"mItemList\": []\n"
              "        }\n"
              "    ]\n"
              "}");
}

TEST_F(SaveFiles, RoundTripKeepsEveryFieldInOrder) {
    FillAccount();
    mData->SaveDataItem("Account", "Account.dat");
    DataItemPtr saved = mData->getDataItemDeep("Account");
    // A fresh manager starts with an empty tree, so whatever it holds afterwards came from the
    // file.
    auto reader = std::make_shared<DataManager>();
    reader->LoadDataItem("Account", "Account.dat");
    ASSERT_EQ(reader->mData.size(), 1u);
    ExpectSameTree(*reader->mData[0], *saved);
}

TEST_F(SaveFiles, ReadsFilesWithAndWithoutTheBomAndAnyWhitespace) {
    // Compact JSON with blanks in front, a tab and a line break in the middle and CRLF at the end:
    // the reader must not depend on the layout that the writer produces.
    std::string json = "  {\"mKey\":\"Audio\",\"mIsDataGroup\":true,\"mValue\":\"\",\"mInfo\":\"\",\t\n"
                       "\"mItemList\":[{\"mKey\":\"MusicOn\",\"mIsDataGroup\":false,\"mValue\":\"False\",\"mInfo\":\"\",\"mItemList\":[]}]}\r\n";
    WriteSave("with.dat", json, "Kq7rTm2W", true);
    WriteSave("without.dat", json, "Kq7rTm2W", false);
    mData->LoadDataItem("Audio", "with.dat");
    EXPECT_EQ(mData->getDataItemDeep("Audio.MusicOn")->mValue, "False");
    auto other = std::make_shared<DataManager>();
    other->LoadDataItem("Audio", "without.dat");
    ExpectSameTree(*other->mData[0], *mData->mData[0]);
}

TEST_F(SaveFiles, TheFileItselfDecidesWhereItMerges) {
    mData->AddData("Audio.AudioOn", "True", "");
    mData->SaveDataItem("Audio", "Audio.dat");
    // With the tree emptied, an Audio item can come back only from the file.
    mData->mData.clear();
    // The path argument says Account but the item inside has the key Audio, and that key decides
    // the place in the tree. The argument still shows up in the log line.
    mData->LoadDataItem("Account", "Audio.dat");
    EXPECT_NE(mData->getDataItemDeep("Audio.AudioOn"), nullptr);
    EXPECT_EQ(mData->getDataItemDeep("Account"), nullptr);
    EXPECT_TRUE(Log::Contains("LoadDataItem:Account"));
}

// Loading merges instead of replacing the tree: Money goes from 999 back to the saved 120, while
// OnlyInMemory, which the file does not have, stays.
TEST_F(SaveFiles, LoadingOverNewerValuesTakesTheFile) {
    FillAccount();
    mData->SaveDataItem("Account", "Account.dat");
    mData->AddData("Account.Money", "999", "");
    mData->AddData("Account.OnlyInMemory", "1", "");
    mData->LoadDataItem("Account", "Account.dat");
    EXPECT_EQ(mData->getDataItemDeep("Account.Money")->mValue, "120");
    EXPECT_EQ(mData->getDataItemDeep("Account.OnlyInMemory")->mValue, "1");
}

// Nothing was added under Account, so there is no item to write, and no empty file may appear in
// its place.
TEST_F(SaveFiles, SavingAMissingPathWritesNothing) {
    mData->SaveDataItem("Account", "Account.dat");
    EXPECT_FALSE(mData->IsFileExist("Account.dat"));
    EXPECT_FALSE(std::filesystem::exists(SavePath("Account.dat")));
}

TEST_F(SaveFiles, MissingFileFailsAfterTheLogLine) {
    // The log line comes before the file is looked for, so a failed load can still be traced to
    // the requested path.
    EXPECT_THROW(mData->LoadDataItem("Account", "Account.dat"), SaveNotFoundError);
    EXPECT_TRUE(Log::Contains("LoadDataItem:Account"));
    EXPECT_TRUE(mData->mData.empty());
}

struct BadFile {
    const char* name;
    std::string bytes; // after the BOM
    SaveFileError::Kind kind;
};

std::string Encrypted(const std::string& json, const std::string& key = "Kq7rTm2W") { return SaveCipher::Encrypt(json, key); }

// SaveFiles is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class BadFileTable : public SaveFiles, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTable, FailsTypedAndLeavesTheTreeAlone) {
    FillAccount();
    // The serialised text serves as a snapshot of the whole subtree, so one string comparison at
    // the end finds a change in any field.
    std::string before = DataItemJson::Serialise(*mData->getDataItemDeep("Account"));
    std::filesystem::create_directories(SavePath("").parent_path());
    WriteBytes(SavePath("Account.dat"), std::string(cBom) + GetParam().bytes);
    try {
        mData->LoadDataItem("Account", "Account.dat");
        FAIL() << "no error";
    } catch (const SaveFileError& e) {
        EXPECT_EQ(e.kind(), GetParam().kind) << e.what();
    }
    // Catches a partial merge under another key: several cases name their root "A", which would
    // turn up as a second top-level item.
    ASSERT_EQ(mData->mData.size(), 1u);
    EXPECT_EQ(DataItemJson::Serialise(*mData->getDataItemDeep("Account")), before);
}

const std::string cGood = "{\"mKey\":\"Account\",\"mIsDataGroup\":true,\"mValue\":\"\",\"mInfo\":\"\",\"mItemList\":[]}";

// The kinds follow the stages of reading: Format for the Base64, Padding for the decryption, Json
// for the content. Cutting at 30 characters leaves an incomplete group of four. TrailingGarbage
// shows that a valid item followed by one more character is still refused. SeveralMegabytes is
// 5,242,880 legal characters that would decode to whole blocks, so its size is what makes it a
// Format error.
INSTANTIATE_TEST_SUITE_P(Cases, BadFileTable, ::testing::Values(
    BadFile{"Truncated", Encrypted(cGood).substr(0, 30), SaveFileError::Kind::Format},
    BadFile{"NotBase64", "<html>not a save</html>", SaveFileError::Kind::Format},
    BadFile{"WrongKey", Encrypted(cGood, "Zz9yXw8V"), SaveFileError::Kind::Padding},
    BadFile{"NotJson", Encrypted("this is not json"), SaveFileError::Kind::Json},
    BadFile{"TrailingGarbage", Encrypted(cGood + "x"), SaveFileError::Kind::Json},
    BadFile{"ArrayNotItem", Encrypted("[1, 2, 3]"), SaveFileError::Kind::Json},
    BadFile{"OtherShape", Encrypted("{\"name\": \"Account\"}"), SaveFileError::Kind::Json},
    BadFile{"NoKey", Encrypted("{\"mIsDataGroup\":true,\"mValue\":\"\",\"mInfo\":\"\",\"mItemList\":[]}"),
            SaveFileError::Kind::Json},
    BadFile{"KeyNotText", Encrypted("{\"mKey\":5,\"mIsDataGroup\":true,\"mItemList\":[]}"), SaveFileError::Kind::Json},
    BadFile{"ChildWithoutKey", Encrypted("{\"mKey\":\"A\",\"mItemList\":[{\"mValue\":\"1\"}]}"), SaveFileError::Kind::Json},
    BadFile{"WrongFieldType", Encrypted("{\"mKey\":\"A\",\"mIsDataGroup\":\"yes\",\"mValue\":\"\",\"mInfo\":\"\",\"mItemList\":[]}"),
            SaveFileError::Kind::Json},
    BadFile{"BadChild", Encrypted("{\"mKey\":\"A\",\"mIsDataGroup\":true,\"mValue\":\"\",\"mInfo\":\"\",\"mItemList\":[7]}"),
            SaveFileError::Kind::Json},
    BadFile{"InvalidUtf8", Encrypted("{\"mKey\":\"\xFF\",\"mIsDataGroup\":true,\"mValue\":\"\",\"mInfo\":\"\",\"mItemList\":[]}"),
            SaveFileError::Kind::Json},
    BadFile{"NestedTooDeeply", Encrypted([] {
                std::string json;
                // Wraps the good item in 100 others, and the second loop closes as many as were
                // opened. Each wrapper opens an object and a list, so the JSON is well formed but
                // over 200 levels deep, and depth alone is the reason to refuse it.
                for (int i = 0; i < 100; ++i)
                    json += "{\"mKey\":\"A\",\"mIsDataGroup\":true,\"mValue\":\"\",\"mInfo\":\"\",\"mItemList\":[";
                json += cGood;
                for (int i = 0; i < 100; ++i)
                    json += "]}";
                return json;
            }()), SaveFileError::Kind::Json},
    BadFile{"SeveralMegabytes", std::string(5u << 20, 'A'), SaveFileError::Kind::Format}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SaveFiles, AFailureBeforeTheRenameKeepsTheOldFile) {
    FillAccount();
    mData->SaveDataItem("Account", "Account.dat");
    std::string good = ReadBytes(SavePath("Account.dat"));

    mData->AddData("Account.Money", "5000", "");
    // The hook runs after the new content is prepared and before it replaces the old file, so
    // throwing here stands for a crash between the two steps.
    SaveFile::sBeforeReplace = [](const std::filesystem::path&) { throw SaveIoError("simulated crash"); };
    // An input or output error comes back as the outcome Refused instead of an exception, so the
    // caller has to look at the result.
    EXPECT_EQ(mData->SaveDataItem("Account", "Account.dat"), DataManager::SaveOutcome::Refused);
    // The hook is static and would make later saves in this process fail too.
    SaveFile::sBeforeReplace = nullptr;

    // The old file must be unchanged byte for byte, and the half-finished temporary must be gone.
    EXPECT_EQ(ReadBytes(SavePath("Account.dat")), good);
    EXPECT_FALSE(std::filesystem::exists(SavePath("Account.dat.tmp")));
    auto reader = std::make_shared<DataManager>();
    reader->LoadDataItem("Account", "Account.dat");
    EXPECT_EQ(reader->getDataItemDeep("Account.Money")->mValue, "120");
}

TEST_F(SaveFiles, ALeftoverTemporaryFromACrashIsHarmless) {
    FillAccount();
    mData->SaveDataItem("Account", "Account.dat");
    // Plays the part of a process that died while writing: the temporary is cut short beside an
    // intact save. Loading has to ignore it, and the next save has to get past it and leave none
    // behind.
    WriteBytes(SavePath("Account.dat.tmp"), std::string(cBom) + "A9Hw1G"); // torn
    auto reader = std::make_shared<DataManager>();
    reader->LoadDataItem("Account", "Account.dat");
    EXPECT_EQ(reader->getDataItemDeep("Account.Money")->mValue, "120");
    mData->SaveDataItem("Account", "Account.dat");
    EXPECT_FALSE(std::filesystem::exists(SavePath("Account.dat.tmp")));
}

TEST_F(SaveFiles, ThePreviousFileIsKeptAsBak) {
    mData->AddData("Account.Money", "1", "");
    mData->SaveDataItem("Account", "Account.dat");
    // The first save has no predecessor, so there is nothing to keep as a backup.
    EXPECT_FALSE(std::filesystem::exists(SavePath("Account.dat.bak")));
    std::string first = ReadBytes(SavePath("Account.dat"));
    mData->AddData("Account.Money", "2", "");
    mData->mSyncSaves = true; // the synced path too
    mData->SaveDataItem("Account", "Account.dat");
    // The backup holds the exact bytes of the replaced file, so it can be loaded like any other
    // save.
    EXPECT_EQ(ReadBytes(SavePath("Account.dat.bak")), first);
    EXPECT_NE(ReadBytes(SavePath("Account.dat")), first);
}

TEST_F(SaveFiles, StaticSaveNeedsTheFolderAndFullPathLoadReadsPlainJson) {
    auto item = DataItem::Make("Audio", "", "");
    item->mIsDataGroup = true;
    // The static overload writes to the exact path given. It does not create a missing folder, and
    // it throws where the member function returns Refused.
    EXPECT_THROW(DataManager::SaveDataItem(item, mFolder / "missing" / "Audio.dat"), SaveIoError);
    DataManager::SaveDataItem(item, mFolder / "Audio.dat");
    EXPECT_TRUE(std::filesystem::exists(mFolder / "Audio.dat"));
    // A null item is accepted and writes nothing.
    DataManager::SaveDataItem(nullptr, mFolder / "none.dat");
    EXPECT_FALSE(std::filesystem::exists(mFolder / "none.dat"));

    WriteBytes(mFolder / "plain.json", cGood);
    // Reads JSON that is not encrypted and returns the item without merging it into a manager. The
    // key comes from the file, so the first argument has no effect on it.
    DataItemPtr loaded = DataManager::LoadDataItemFullPath("ignored", mFolder / "plain.json");
    EXPECT_EQ(loaded->mKey, "Account");
    EXPECT_TRUE(mData->mData.empty());
}

// Fields a written file always holds; a file without one reads as the value it would hold.
struct MissingField {
    const char* name;
    std::string json;
};

class MissingFieldTable : public SaveFiles, public ::testing::WithParamInterface<MissingField> {};

// Money and Level are checked apart because the "Value" case leaves mValue out of Level only;
// Money keeps its 75 in all cases, which shows that a gap in one item does not disturb its
// neighbour.
TEST_P(MissingFieldTable, ReadsAsTheWrittenDefault) {
    WriteSave("Account.dat", GetParam().json, "Kq7rTm2W");
    mData->LoadDataItem("Account", "Account.dat");
    DataItemPtr money = mData->getDataItemDeep("Account.Money");
    ASSERT_TRUE(money);
    EXPECT_EQ(money->mValue, "75");
    EXPECT_EQ(money->mInfo, "");
    EXPECT_FALSE(money->mIsDataGroup);
    EXPECT_TRUE(money->mItemList.empty());
    DataItemPtr level = mData->getDataItemDeep("Account.Level");
    ASSERT_TRUE(level);
    // Wrapping the literal in std::string compares characters; two const char pointers would be
    // compared by address.
    EXPECT_EQ(level->mValue, GetParam().name == std::string("Value") ? "" : "9");
}

// Info and Value leave their field out of the root as well, Group and List only out of the
// children. AllButKey also drops the group flag of the root, whose children must still be found by
// path. mKey is present throughout because it has no default: an item without it is a Json error.
INSTANTIATE_TEST_SUITE_P(Cases, MissingFieldTable, ::testing::Values(
    MissingField{"Info", R"({"mKey":"Account","mIsDataGroup":true,"mValue":"","mItemList":[
        {"mKey":"Money","mIsDataGroup":false,"mValue":"75","mItemList":[]},
        {"mKey":"Level","mIsDataGroup":false,"mValue":"9","mItemList":[]}]})"},
    MissingField{"Group", R"({"mKey":"Account","mIsDataGroup":true,"mValue":"","mInfo":"","mItemList":[
        {"mKey":"Money","mValue":"75","mInfo":"","mItemList":[]},
        {"mKey":"Level","mValue":"9","mInfo":"","mItemList":[]}]})"},
    MissingField{"Value", R"({"mKey":"Account","mIsDataGroup":true,"mInfo":"","mItemList":[
        {"mKey":"Money","mIsDataGroup":false,"mValue":"75","mInfo":"","mItemList":[]},
        {"mKey":"Level","mIsDataGroup":false,"mInfo":"","mItemList":[]}]})"},
    MissingField{"List", R"({"mKey":"Account","mIsDataGroup":true,"mValue":"","mInfo":"","mItemList":[
        {"mKey":"Money","mIsDataGroup":false,"mValue":"75","mInfo":""},
        {"mKey":"Level","mIsDataGroup":false,"mValue":"9","mInfo":""}]})"},
    MissingField{"AllButKey", R"({"mKey":"Account","mItemList":[{"mKey":"Money","mValue":"75"},{"mKey":"Level","mValue":"9"}]})"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SaveFiles, AWriteTheSystemRefusesIsReportedAndTheNextSaveTriesAgain) {
    FillAccount();
    ASSERT_EQ(mData->SaveDataItem("Account", "Account.dat"), DataManager::SaveOutcome::Saved);
    std::string good = ReadBytes(SavePath("Account.dat"));
    std::vector<std::string> reported;
    mData->mOnSaveFailed = [&](const std::string& file, const std::string& reason) { reported.push_back(file + ": " + reason); };
    // Clears earlier entries so that the error count below covers this one failure.
    Log::ClearHistory();

    mData->AddData("Account.Money", "999", "");
    SaveFile::sBeforeReplace = [](const std::filesystem::path&) { throw SaveIoError("No space left on device"); };
    EXPECT_EQ(mData->SaveDataItem("Account", "Account.dat"), DataManager::SaveOutcome::Refused);
    SaveFile::sBeforeReplace = nullptr;
    EXPECT_TRUE(mData->lastSaveFailed());
    // The reason is searched for, not compared whole, so the message may carry more text around
    // it.
    EXPECT_NE(mData->lastSaveError().find("No space left"), std::string::npos);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("Account.dat: "), std::string::npos);
    EXPECT_EQ(Log::ErrorCount(), 1);
    EXPECT_EQ(ReadBytes(SavePath("Account.dat")), good);

    // The tree has not changed since the refused attempt, so Saved here shows that a failed write
    // is not mistaken for one that reached the disk. Success also resets the failure flag.
    EXPECT_EQ(mData->SaveDataItem("Account", "Account.dat"), DataManager::SaveOutcome::Saved);
    EXPECT_FALSE(mData->lastSaveFailed());
    auto reader = std::make_shared<DataManager>();
    reader->LoadDataItem("Account", "Account.dat");
    EXPECT_EQ(reader->getDataItemDeep("Account.Money")->mValue, "999");
}

TEST_F(SaveFiles, APathThatIsNoRegularFileIsRefusedAtOnceAndLeftAlone) {
    FillAccount();
    // A directory now occupies the file's name. The call also creates the save folder, which
    // mkfifo below needs.
    std::filesystem::create_directories(SavePath("Account.dat"));
    ASSERT_EQ(::mkfifo(SavePath("Audio.dat").c_str(), 0600), 0);
    mData->AddData("Audio.AudioOn", "True", "");
    EXPECT_EQ(mData->SaveDataItem("Account", "Account.dat"), DataManager::SaveOutcome::Refused);
    // Opening a FIFO normally waits for a process at the other end, so without a check of the file
    // type this save would hang instead of failing.
    EXPECT_EQ(mData->SaveDataItem("Audio", "Audio.dat"), DataManager::SaveOutcome::Refused);
    EXPECT_TRUE(std::filesystem::is_directory(SavePath("Account.dat")));
    EXPECT_TRUE(std::filesystem::is_fifo(SavePath("Audio.dat")));
    // Reading them: refused too, and a FIFO does not block the reader.
    try {
        mData->LoadDataItem("Audio", "Audio.dat");
        FAIL() << "a FIFO loaded";
    } catch (const SaveFileError& e) {
        EXPECT_EQ(e.kind(), SaveFileError::Kind::Io) << e.what();
    }
    EXPECT_THROW(mData->LoadDataItem("Account", "Account.dat"), SaveIoError);
}

TEST_F(SaveFiles, NoKeySettingIsAClearError) {
    mData->mSaveKey.clear();
    mData->AddData("Audio.AudioOn", "True", "");
    // A missing key is an error of configuration, so it is thrown to the caller, unlike a refused
    // write, which becomes an outcome.
    EXPECT_THROW(mData->SaveDataItem("Audio", "Audio.dat"), SaveKeyError);
}

} // namespace
