#include "data/Account.h"

#include "data/ConfigManager.h"
#include "data/DataItem.h"
#include "data/DataManager.h"
#include "data/SaveFileError.h"
#include "engine/core/Log.h"
#include "engine/core/Require.h"

#include <charconv>
#include <stdexcept>

namespace bf {

bool Account::Has(const std::string& path) {
    return Require(DataManager::mInstance, "DataManager").getDataItemDeep(path) != nullptr;
}

int Account::Int(const std::string& path, int fallback) {
    DataItemPtr item = Require(DataManager::mInstance, "DataManager").getDataItemDeep(path);
    if (!item)
        return fallback;
    const std::string& text = item->mValue;
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    auto [last, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || last != end || begin == end)
        throw std::runtime_error(path + " holds no integer: '" + text + "'");
    return value;
}

int Account::Int(const std::string& path) {
    if (!Has(path))
        throw std::runtime_error(path + " is missing from the account");
    return Int(path, 0);
}

std::string Account::Text(const std::string& path) {
    DataItemPtr item = Require(DataManager::mInstance, "DataManager").getDataItemDeep(path);
    return item ? item->mValue : std::string();
}

void Account::Store(const std::string& path, const std::string& value) {
    Require(DataManager::mInstance, "DataManager").AddData(path, value, "");
}

bool Account::Save(const std::string& path, const std::string& value) {
    Require(DataManager::mInstance, "DataManager").AddData(path, value, "");
    return SaveRecord();
}

bool Account::SaveRecord() {
    try {
        // A refused write is logged by the data layer, which also raises the notice.
        return Require(ConfigManager::mInstance, "ConfigManager").SaveAccount() != DataManager::SaveOutcome::Refused;
    } catch (const SaveFileError& error) {
        Log::Error(std::string("Account.dat was not saved: ") + error.what());
        // The player hears of it as of any refused save, through the hook the screens set.
        DataManager* data = DataManager::mInstance;
        if (data != nullptr && data->mOnSaveFailed)
            data->mOnSaveFailed("Account.dat", error.what());
        return false;
    }
}

} // namespace bf
