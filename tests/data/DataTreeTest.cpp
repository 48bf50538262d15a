#include "CaseName.h"
#include "data/DataManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace bf;

namespace {

// "Key=Value" per item, children in brackets, groups marked with "+": a compact picture of a list.
std::string Picture(const DataItemList& list) {
    std::string text;
    for (const DataItemPtr& item : list) {
        if (!text.empty())
            text += " ";
        text += item->mKey + (item->mIsDataGroup ? "+" : "") + "=" + item->mValue;
        if (!item->mInfo.empty())
            text += "(" + item->mInfo + ")";
        if (!item->mItemList.empty())
            text += "[" + Picture(item->mItemList) + "]";
    }
    return text;
}

struct AddCase {
    const char* name;
    std::vector<std::vector<std::string>> adds; // path, value, info
    std::string picture;
};

class AddDataTable : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddDataTable, BuildsTheTree) {
    DataManager data;
    for (const auto& add : GetParam().adds)
        data.AddData(add[0], add[1], add[2]);
    EXPECT_EQ(Picture(data.mData), GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddDataTable, ::testing::Values(
    AddCase{"CreatesGroupsOnTheWay", {{"A.B.C", "7", ""}}, "A+=[B+=[C=7]]"},
    AddCase{"ReplacesValueAndInfoInPlace",
            {{"Account.Money", "0", ""}, {"Account.Level", "1", ""}, {"Account.Money", "9", "note"}},
            "Account+=[Money=9(note) Level=1]"},
    AddCase{"KeepsEmptySegments", {{"A..B", "x", ""}}, "A+=[+=[B=x]]"},
    AddCase{"EmptyPathIsOneEmptyKey", {{"", "v", ""}}, "=v"},
    AddCase{"CaseMatters", {{"Account.Money", "1", ""}, {"Account.money", "2", ""}}, "Account+=[Money=1 money=2]"},
    AddCase{"DescendsIntoAValueItemWithoutMarkingIt", {{"Account.Money", "5", ""}, {"Account.Money.X", "1", ""}},
            "Account+=[Money=5[X=1]]"},
    AddCase{"SettingAGroupKeepsItsFlagAndChildren", {{"A.B", "1", ""}, {"A", "v", ""}}, "A+=v[B=1]"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct LookupCase {
    const char* path;
    const char* value; // nullptr: not found
};

void PrintTo(const LookupCase& c, std::ostream* out) { *out << "'" << c.path << "' -> " << (c.value ? c.value : "(none)"); }

class LookupTable : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupTable, FindsWhatAddDataMade) {
    DataManager data;
    data.AddData("Account.Money", "5", "");
    data.AddData("A..B", "b", "");
    data.AddData("Audio.MusicOn", "True", "");
    DataItemPtr item = data.getDataItemDeep(GetParam().path);
    if (GetParam().value == nullptr) {
        EXPECT_EQ(item, nullptr);
    } else {
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->mValue, GetParam().value);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LookupTable, ::testing::Values(
    LookupCase{"Account.Money", "5"}, LookupCase{"A..B", "b"}, LookupCase{"Audio.MusicOn", "True"},
    LookupCase{"Account", ""}, LookupCase{"Account.money", nullptr}, LookupCase{"Account.Money.X", nullptr},
    LookupCase{"Nope.Money", nullptr}, LookupCase{"A.B", nullptr}, LookupCase{"", nullptr}),
    [](const auto& testCase) { return test::CaseName(testCase.param.path); });

TEST(DataTree, EmptyTreeFindsNothing) {
    DataManager data;
    EXPECT_EQ(data.getDataItemDeep("Account.Money"), nullptr);
    EXPECT_EQ(data.getDataItem("Account", nullptr), nullptr);
    EXPECT_EQ(data.getDataItemInList("Money", nullptr), nullptr);
    EXPECT_EQ(DataManager::GetDataItemInList("Money", nullptr), nullptr);
}

TEST(DataTree, LookupsTakeTheFirstOfDuplicates) {
    DataManager data;
    auto group = DataItem::Make("G");
    group->mItemList = {DataItem::Make("K", "first"), DataItem::Make("K", "second")};
    data.mData.push_back(group);
    EXPECT_EQ(data.getDataItemDeep("G.K")->mValue, "first");
    EXPECT_EQ(data.getDataItemInList("K", group)->mValue, "first");
    data.AddData("G.K", "new", "");
    EXPECT_EQ(Picture(data.mData), "G=[K=new K=second]");
}

TEST(DataTree, MergeOfAGroupKeepsTargetItemsAndAppendsNewOnes) {
    DataManager data;
    data.AddData("Account.Money", "0", "");
    data.AddData("Account.Diamond", "0", "");
    auto incoming = DataItem::Make("Account");
    incoming->mIsDataGroup = true;
    incoming->mItemList = {DataItem::Make("Money", "7"), DataItem::Make("Level", "3")};
    data.AddDataItem(incoming, data.mData);
    EXPECT_EQ(Picture(data.mData), "Account+=[Money=7 Diamond=0 Level=3]");
}

TEST(DataTree, MergeOfAValueItemCopiesOnlyValueAndInfo) {
    DataManager data;
    data.AddData("A.B", "1", "");
    data.getDataItemDeep("A")->mIsDataGroup = false;
    auto incoming = DataItem::Make("A", "v", "i");
    incoming->mItemList = {DataItem::Make("C", "2")};
    data.AddDataItem(incoming, data.mData);
    EXPECT_EQ(Picture(data.mData), "A=v(i)[B=1]");
}

TEST(DataTree, MergeIntoAListWithoutTheKeyInsertsTheObjectItself) {
    DataManager data;
    auto audio = DataItem::Make("Audio");
    audio->mIsDataGroup = true;
    data.AddDataItem(audio, data.mData);
    data.AddData("Audio.MusicOn", "False", "");
    ASSERT_EQ(audio->mItemList.size(), 1u);
    EXPECT_EQ(audio->mItemList[0]->mValue, "False");
    EXPECT_EQ(data.getDataItemDeep("Audio"), audio);
}

TEST(DataTree, DeleteRemovesThatObjectOnly) {
    DataManager data;
    data.AddData("A.B", "1", "");
    data.AddData("A.C", "2", "");
    DataItemPtr group = data.getDataItemDeep("A");
    DataItem lookalike("B", "1", "");
    data.DeleteDataItem(&lookalike, group);
    EXPECT_EQ(Picture(data.mData), "A+=[B=1 C=2]");
    data.DeleteDataItem(data.getDataItemDeep("A.C").get(), group);
    EXPECT_EQ(Picture(data.mData), "A+=[B=1]");
    data.DeleteDataItem(group.get(), nullptr); // a null parent changes nothing
}

TEST(DataTree, InstancePointerFollowsTheLatestLiveManager) {
    {
        DataManager data;
        EXPECT_EQ(DataManager::mInstance, &data);
    }
    EXPECT_EQ(DataManager::mInstance, nullptr);
}

} // namespace
