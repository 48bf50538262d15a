#include "data/AccountRepair.h"

#include "data/AccountConfig.h"
#include "data/AccountSchema.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/StringTools.h"

#include <fmt/format.h>

namespace bf {
namespace {

constexpr const char* cFile = "Account.dat";
constexpr const char* cBackup = "Account.dat.bak";

class Mender {
public:
    explicit Mender(DataManager& data) : mData(data) {}

    DataItemPtr Backup() {
        if (!mBackupRead) {
            mBackupRead = true;
            DataItemPtr root = mData.ReadDataItem(cBackup);
            if (root && root->mKey == "Account")
                mBackup = root;
        }
        return mBackup;
    }

    void RefillEmpty() {
        DataItemPtr account = mData.getDataItemDeep("Account");
        if (account && !account->mItemList.empty())
            return;
        DataItemPtr backup = Backup();
        bool fromBackup = backup && !backup->mItemList.empty();
        mData.AddDataItem(fromBackup ? backup : AccountConfig::BuildDefaultAccount(), mData.mData);
        Log::Warning(std::string(cFile) + ": the record had no items; took " + (fromBackup ? cBackup : "the defaults"));
        mChanged = true;
    }

    void Mend(const AccountSchema::Item& rule) {
        DataItemPtr account = mData.getDataItemDeep("Account");
        DataItemPtr item = DataManager::GetDataItemInList(rule.key, account);
        if (!item && !rule.required)
            return;
        std::optional<std::string> problem =
            item ? AccountSchema::Problem(rule, item->mValue, *account) : std::optional<std::string>("");
        if (!problem)
            return;
        DataItemPtr backup = Backup();
        DataItemPtr saved = backup ? DataManager::GetDataItemInList(rule.key, backup) : nullptr;
        // The backup's value is judged against the record as it now stands (its own level
        // may differ from the one kept).
        bool fromBackup = saved && !AccountSchema::Problem(rule, saved->mValue, *account);
        std::string value = fromBackup ? saved->mValue : AccountSchema::Fallback(rule, *account);
        std::string was = item ? fmt::format("'{}' is {}", Escaped(item->mValue), *problem) : std::string("is missing");
        mData.AddData(std::string("Account.") + rule.key, value, "");
        Log::Warning(fmt::format("{}: {} {}; took '{}' from {}", cFile, rule.key, was, Escaped(value),
                                 fromBackup ? cBackup : "the defaults"));
        mChanged = true;
    }

    bool Finish() {
        if (mChanged)
            mData.SaveDataItem("Account", cFile);
        return mChanged;
    }

private:
    DataManager& mData;
    DataItemPtr mBackup;
    bool mBackupRead = false;
    bool mChanged = false;
};

} // namespace

bool AccountRepair::Repair(DataManager& data) {
    Mender mender(data);
    mender.RefillEmpty();
    for (const AccountSchema::Item& rule : AccountSchema::Items())
        mender.Mend(rule);
    return mender.Finish();
}

} // namespace bf
