#include "DataTestSupport.h"

#include "data/SaveCipher.h"
#include "data/SaveTool.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace bf;
using bf::test::ReadBytes;
using bf::test::WriteBytes;

namespace {

class SaveToolRun : public bf::test::DataFixture {
protected:
    int Run(const std::vector<std::string>& args) {
        mOut.str("");
        mErr.str("");
        return RunSaveTool(args, mOut, mErr);
    }
    std::string P(const std::string& name) const { return (mFolder / name).string(); }
    std::ostringstream mOut;
    std::ostringstream mErr;
};

TEST_F(SaveToolRun, ShowPrintsTheJsonTheGameWrote) {
    mData->AddData("Account.Money", "77", "");
    mData->AddData("Account.Level", "3", "");
    mData->SaveDataItem("Account", "Account.dat");
    ASSERT_EQ(Run({"show", SavePath("Account.dat").string()}), 0) << mErr.str();
    EXPECT_NE(mOut.str().find("\"mValue\": \"77\""), std::string::npos);
    EXPECT_TRUE(mErr.str().empty());
}

TEST_F(SaveToolRun, AnAccountValueTheGameWouldMendIsNamedOnEveryRun) {
    mData->AddData("Account.Money", "77", "");
    mData->AddData("Account.Level", "3", "");
    mData->AddData("Account.VictoryPaidLevel", "2147483647", "");
    mData->SaveDataItem("Account", "Account.dat");
    ASSERT_EQ(Run({"show", SavePath("Account.dat").string()}), 0) << mErr.str();
    EXPECT_NE(mErr.str().find("warning: VictoryPaidLevel '2147483647' is not a whole number from 0 to 3 (Level)"), std::string::npos)
        << mErr.str();
    WriteBytes(mFolder / "in.json", mOut.str());
    ASSERT_EQ(Run({"pack", P("in.json"), SavePath("Account.dat").string()}), 0) << mErr.str();
    EXPECT_NE(mErr.str().find("VictoryPaidLevel"), std::string::npos);
}

TEST_F(SaveToolRun, PackThenLoadInTheGameWithAnotherKey) {
    WriteBytes(mFolder / "in.json",
               "{\"mKey\":\"Audio\",\"mIsDataGroup\":true,\"mValue\":\"\",\"mInfo\":\"\",\"mItemList\":["
               "{\"mKey\":\"MusicOn\",\"mIsDataGroup\":false,\"mValue\":\"False\",\"mInfo\":\"\",\"mItemList\":[]}]}");
    std::filesystem::create_directories(mFolder / "Save");
    ASSERT_EQ(Run({"pack", P("in.json"), SavePath("Audio.dat").string(), "--key", "Ab3dEf6H"}), 0) << mErr.str();
    EXPECT_TRUE(ReadBytes(SavePath("Audio.dat")).starts_with("\xEF\xBB\xBF"));
    mData->mSaveKey = "Ab3dEf6H";
    mData->LoadDataItem("Audio", "Audio.dat");
    EXPECT_EQ(mData->getDataItemDeep("Audio.MusicOn")->mValue, "False");
    // The default key cannot read it; the tool says so on one line.
    EXPECT_EQ(Run({"show", SavePath("Audio.dat").string()}), 1);
    EXPECT_NE(mErr.str().find("padding error"), std::string::npos);
    EXPECT_EQ(Run({"show", SavePath("Audio.dat").string(), "--key=Ab3dEf6H"}), 0);
}

struct BadRun {
    const char* name;
    std::vector<std::string> args;
    int code;
    const char* reason;
};

class SaveToolBadInput : public SaveToolRun, public ::testing::WithParamInterface<BadRun> {};

TEST_P(SaveToolBadInput, OneLineReasonAndNonZeroExit) {
    WriteBytes(mFolder / "junk.dat", "\xEF\xBB\xBFnot base64 at all");
    WriteBytes(mFolder / "notjson.json", "{\"mKey\": ");
    WriteBytes(mFolder / "shape.json", "{\"a\": 1}");
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args)
        args.push_back(arg.starts_with("@") ? P(arg.substr(1)) : arg);
    EXPECT_EQ(Run(args), GetParam().code);
    EXPECT_TRUE(mOut.str().empty());
    std::string err = mErr.str();
    EXPECT_NE(err.find(GetParam().reason), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_EQ(err.find("Kq7rTm2W"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveToolBadInput, ::testing::Values(
    BadRun{"NoCommand", {}, 2, "usage"},
    BadRun{"UnknownCommand", {"eat", "x"}, 2, "usage"},
    BadRun{"MissingKeyValue", {"show", "@junk.dat", "--key"}, 2, "--key needs a value"},
    BadRun{"UnknownOption", {"show", "@junk.dat", "--force"}, 2, "unknown option"},
    BadRun{"MissingFile", {"show", "@nothing.dat"}, 1, "file not found"},
    BadRun{"NotASave", {"show", "@junk.dat"}, 1, "format error"},
    BadRun{"BadKey", {"show", "@junk.dat", "--key", "short"}, 1, "save key error"},
    BadRun{"PackNotJson", {"pack", "@notjson.json", "@out.dat"}, 1, "JSON error"},
    BadRun{"PackOtherShape", {"pack", "@shape.json", "@out.dat"}, 1, "JSON error"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SaveToolRun, PackIntoAMissingFolderFailsCleanly) {
    mData->AddData("Account.Money", "1", "");
    mData->SaveDataItem("Account", "Account.dat");
    ASSERT_EQ(Run({"show", SavePath("Account.dat").string()}), 0);
    WriteBytes(mFolder / "good.json", mOut.str());
    EXPECT_EQ(Run({"pack", P("good.json"), P("none/out.dat")}), 1);
    EXPECT_NE(mErr.str().find("file error"), std::string::npos);
}

} // namespace
