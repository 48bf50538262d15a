#include "data/DataManager.h"

#include "data/BuildSettings.h"
#include "data/DataItemJson.h"
#include "data/SaveCipher.h"
#include "data/SaveFile.h"
#include "data/SaveFileError.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/TypeRegistry.h"

#include <exception>
#include <system_error>

namespace bf {

DataManager* DataManager::mInstance = nullptr;

namespace {

// "A..B" gives A, "" and B; "" gives one empty segment.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> segments;
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        if (dot == std::string::npos) {
            segments.push_back(path.substr(start));
            return segments;
        }
        segments.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
}

} // namespace

DataManager::DataManager() {
    mInstance = this;
    try {
        mSaveKey = BuildSettings::SaveKey();
    } catch (const std::exception& e) {
        Log::Warningf("DataManager: {}", e.what());
    }
    if (mSaveKey.empty())
        Log::Warningf("DataManager: no \"saveKey\" in {}; saves cannot be read or written",
                      BuildSettings::FilePath().string());
}

DataManager::~DataManager() {
    if (mInstance == this)
        mInstance = nullptr;
}

void DataManager::OnDestroy() {
    if (mInstance == this)
        mInstance = nullptr;
}

void DataManager::AddData(const std::string& key_whit_dot, const std::string& value, const std::string& info) {
    std::vector<std::string> segments = SplitPath(key_whit_dot);
    DataItemList* list = &mData;
    for (size_t i = 0; i + 1 < segments.size(); ++i) {
        DataItemPtr item = getDataItem(segments[i], list);
        if (!item) {
            item = DataItem::Make(segments[i]);
            item->mIsDataGroup = true;
            list->push_back(item);
        }
        list = &item->mItemList;
    }
    if (DataItemPtr item = getDataItem(segments.back(), list)) {
        item->mValue = value;
        item->mInfo = info;
    } else {
        list->push_back(DataItem::Make(segments.back(), value, info));
    }
}

DataItemPtr DataManager::getDataItemDeep(const std::string& key_whit_dot) {
    std::vector<std::string> segments = SplitPath(key_whit_dot);
    DataItemList* list = &mData;
    for (size_t i = 0;; ++i) {
        DataItemPtr item = getDataItem(segments[i], list);
        if (!item || i + 1 == segments.size())
            return item;
        list = &item->mItemList;
    }
}

DataItemPtr DataManager::getDataItem(const std::string& key, const DataItemList* items) {
    if (items == nullptr)
        return nullptr;
    for (const DataItemPtr& item : *items)
        if (item && item->mKey == key)
            return item;
    return nullptr;
}

DataItemPtr DataManager::getDataItemInList(const std::string& key, const DataItemPtr& items) {
    return GetDataItemInList(key, items);
}

DataItemPtr DataManager::GetDataItemInList(const std::string& key, const DataItemPtr& items) {
    if (!items)
        return nullptr;
    for (const DataItemPtr& item : items->mItemList)
        if (item && item->mKey == key)
            return item;
    return nullptr;
}

void DataManager::AddDataItem(const DataItemPtr& dataItem, DataItemList& toDataList) {
    if (!dataItem)
        return;
    DataItemPtr found = getDataItem(dataItem->mKey, &toDataList);
    if (!found) {
        toDataList.push_back(dataItem);
        return;
    }
    found->mValue = dataItem->mValue;
    found->mInfo = dataItem->mInfo;
    if (!dataItem->mIsDataGroup)
        return;
    found->mIsDataGroup = true;
    // Merging an item into itself would walk a list while it grows.
    if (found == dataItem)
        return;
    for (const DataItemPtr& child : dataItem->mItemList)
        AddDataItem(child, found->mItemList);
}

void DataManager::DeleteDataItem(const DataItem* dataItem, const DataItemPtr& from_dataItem) {
    if (!from_dataItem)
        return;
    auto& list = from_dataItem->mItemList;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == dataItem) {
            list.erase(it);
            return;
        }
    }
}

std::filesystem::path DataManager::SaveFolder() { return DataFolder::Path() / "Save"; }

void DataManager::SaveDataItem(const std::string& key_whit_dot, const std::string& file_save) {
    DataItemPtr item = getDataItemDeep(key_whit_dot);
    if (!item)
        return;
    std::string text = DataItemJson::Serialise(*item);
    std::filesystem::path folder = SaveFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw SaveIoError("cannot create " + folder.string() + ": " + error.message());
    ArchiveEncryption(text);
    SaveFile::Write(folder / file_save, text, mSyncSaves);
}

void DataManager::LoadDataItem(const std::string& key_whit_dot, const std::string& file_read) {
    Log::Info("LoadDataItem:" + key_whit_dot);
    std::string text = SaveFile::Read(SaveFolder() / file_read);
    ArchiveDecryption(text);
    DataItemPtr item = DataItemJson::Parse(text);
    AddDataItem(item, mData);
}

bool DataManager::IsFileExist(const std::string& file_name) {
    std::error_code error;
    return std::filesystem::exists(SaveFolder() / file_name, error);
}

void DataManager::SaveDataItem(const DataItemPtr& dataItem, const std::filesystem::path& file_save) {
    if (!dataItem)
        return;
    if (mInstance == nullptr)
        throw NullReferenceError("no DataManager instance to encrypt the save");
    std::string text = DataItemJson::Serialise(*dataItem);
    mInstance->ArchiveEncryption(text);
    SaveFile::Write(file_save, text, mInstance->mSyncSaves);
}

DataItemPtr DataManager::LoadDataItemFullPath(const std::string& key_whit_dot, const std::filesystem::path& file_read) {
    return DataItemJson::Parse(SaveFile::Read(file_read));
}

void DataManager::ArchiveEncryption(std::string& text) {
    if (mSaveKey.empty())
        throw SaveKeyError("no save key is set");
    text = SaveCipher::Encrypt(text, mSaveKey);
}

void DataManager::ArchiveDecryption(std::string& text) {
    if (mSaveKey.empty())
        throw SaveKeyError("no save key is set");
    text = SaveCipher::Decrypt(text, mSaveKey);
}

bool DataManager::LoadDataItemOrRecover(const std::string& key_whit_dot, const std::string& file_read,
                                        const std::function<void()>& createDefaults) {
    try {
        LoadDataItem(key_whit_dot, file_read);
        return true;
    } catch (const SaveFileError& e) {
        // A missing file or an unusable key setting is no damage to the file.
        if (e.kind() == SaveFileError::Kind::NotFound || e.kind() == SaveFileError::Kind::Key)
            throw;
        std::filesystem::path path = SaveFolder() / file_read;
        std::filesystem::path moved = SaveFile::MoveAside(path);
        std::string backupName = file_read + ".bak";
        std::string outcome;
        bool restored = false;
        if (IsFileExist(backupName)) {
            try {
                LoadDataItem(key_whit_dot, backupName);
                restored = true;
                outcome = "loaded " + backupName + " instead";
            } catch (const SaveFileError& backupError) {
                outcome = backupName + " is unreadable too (" + backupError.what() + "); created a new record";
            }
        } else {
            outcome = "no " + backupName + "; created a new record";
        }
        Log::Errorf("{} could not be read ({}); moved it to {}; {}", file_read, e.what(), moved.string(), outcome);
        if (restored)
            SaveDataItem(key_whit_dot, file_read);
        else if (createDefaults)
            createDefaults();
        return false;
    }
}

void DataManager::RegisterType() {
    TypeRegistry::Register<DataManager>("DataManager").Field("mSyncSaves", &DataManager::mSyncSaves);
}

} // namespace bf
