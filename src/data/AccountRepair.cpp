#include "data/AccountRepair.h"

#include "data/AccountConfig.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"

#include <charconv>
#include <functional>
#include <vector>

namespace bf {
namespace {

constexpr const char* cFile = "Account.dat";
constexpr const char* cBackup = "Account.dat.bak";

bool UsableLevel(const std::string& text) {
    int level = 0;
    return AccountRepair::ParseWhole(text, level) && level <= AccountRepair::cMaxLevel;
}

bool UsableMoney(const std::string& text) {
    int money = 0;
    return AccountRepair::ParseWhole(text, money);
}

struct Vital {
    const char* key;
    const char* fallback;
    bool (*usable)(const std::string&);
};

constexpr Vital cVitals[] = {{"Level", "1", UsableLevel}, {"Money", "0", UsableMoney}};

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
        mNotes.push_back(std::string("the record had no items; took ") + (fromBackup ? cBackup : "the defaults"));
    }

    void Mend(const Vital& vital) {
        std::string path = std::string("Account.") + vital.key;
        DataItemPtr item = mData.getDataItemDeep(path);
        int level = 0;
        if (item && std::string(vital.key) == "Level" && AccountRepair::ParseWhole(item->mValue, level) && level < 1) {
            Note(vital.key, "'" + item->mValue + "'", "1", "no level below the first");
            return;
        }
        if (item && vital.usable(item->mValue))
            return;
        DataItemPtr backup = Backup();
        DataItemPtr saved = backup ? DataManager::GetDataItemInList(vital.key, backup) : nullptr;
        bool fromBackup = saved && vital.usable(saved->mValue);
        Note(vital.key, item ? "'" + item->mValue + "'" : "missing", fromBackup ? saved->mValue : vital.fallback,
             fromBackup ? std::string("from ") + cBackup : "the default");
    }

    bool Finish() {
        if (mNotes.empty())
            return false;
        std::string line = std::string(cFile) + " held values the game cannot use: ";
        for (size_t i = 0; i < mNotes.size(); ++i)
            line += (i > 0 ? "; " : "") + mNotes[i];
        Log::Warning(line);
        mData.SaveDataItem("Account", cFile);
        return true;
    }

private:
    void Note(const char* key, const std::string& was, const std::string& value, const std::string& source) {
        mData.AddData(std::string("Account.") + key, value, "");
        mNotes.push_back(std::string(key) + " " + was + " became " + value + " (" + source + ")");
    }

    DataManager& mData;
    DataItemPtr mBackup;
    bool mBackupRead = false;
    std::vector<std::string> mNotes;
};

} // namespace

bool AccountRepair::ParseWhole(const std::string& text, int& value) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    if (begin == end)
        return false;
    auto [last, error] = std::from_chars(begin, end, value);
    return error == std::errc() && last == end;
}

bool AccountRepair::Repair(DataManager& data) {
    Mender mender(data);
    mender.RefillEmpty();
    for (const Vital& vital : cVitals)
        mender.Mend(vital);
    return mender.Finish();
}

} // namespace bf
