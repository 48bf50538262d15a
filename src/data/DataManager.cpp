/*
 * Keeps the record tree in memory and moves subtrees of it to and from encrypted files. A save
 * finds a node by dotted path, serialises it, encrypts the text and hands it to the file writer; a
 * load runs those steps backwards and merges the result by key. The start-up load adds recovery on
 * top, choosing among the file, its backup and the defaults. A file whose read the system refused
 * there is held for the rest of the run, and saves by name turn it down.
 */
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
    // A path with n dots gives n + 1 segments, so the result is never empty and callers may use
    // back() and index 0 unchecked.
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
        // Settings that cannot be read give no key, so the default one holds.
        Log::Warningf("DataManager: {}; using the default save key", e.what());
        mSaveKey = BuildSettings::cDefaultSaveKey;
    }
    // The default stands in only for an absent setting, so an empty text gets this far, and
    // encrypting or decrypting will then throw.
    if (mSaveKey.empty())
        Log::Warningf("DataManager: \"saveKey\" in {} is empty; saves cannot be read or written",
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
    // Stops one short of the last segment: for "Account.Level" the loop finds or makes the group
    // Account and leaves Level to the code below.
    for (size_t i = 0; i + 1 < segments.size(); ++i) {
        DataItemPtr item = getDataItem(segments[i], list);
        if (!item) {
            item = DataItem::Make(segments[i]);
            item->mIsDataGroup = true;
            list->push_back(item);
        }
        // The tree holds the item too, so this address stays valid after the local pointer is
        // gone.
        list = &item->mItemList;
    }
    // An existing item is changed in place: holders of its pointer see the new value, and its
    // children stay.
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
        // One exit for both ends of the walk: a missing segment returns its null, the last segment
        // its item.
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
        // A new key takes the whole subtree as it is; its children are not merged one by one, so
        // equal keys among them would both stay.
        toDataList.push_back(dataItem);
        return;
    }
    found->mValue = dataItem->mValue;
    found->mInfo = dataItem->mInfo;
    // A value item ends here: children it may have are not merged, and the found item keeps its
    // own group flag.
    if (!dataItem->mIsDataGroup)
        return;
    found->mIsDataGroup = true;
    // Merging an item into itself would walk a list while it grows.
    if (found == dataItem)
        return;
    // Merging adds and overwrites but never removes. With Money in the tree and Level in the
    // incoming group, both are there afterwards.
    for (const DataItemPtr& child : dataItem->mItemList)
        AddDataItem(child, found->mItemList);
}

void DataManager::DeleteDataItem(const DataItem* dataItem, const DataItemPtr& from_dataItem) {
    if (!from_dataItem)
        return;
    auto& list = from_dataItem->mItemList;
    for (auto it = list.begin(); it != list.end(); ++it) {
        // Returns right after the erase, which makes the iterator unusable.
        if (it->get() == dataItem) {
            list.erase(it);
            return;
        }
    }
}

std::filesystem::path DataManager::SaveFolder() { return DataFolder::Path() / "Save"; }

DataManager::SaveOutcome DataManager::SaveDataItem(const std::string& key_whit_dot, const std::string& file_save) {
    return SaveDataItemTo(key_whit_dot, file_save, true);
}

DataManager::SaveOutcome DataManager::SaveDataItemTo(const std::string& key_whit_dot, const std::string& file_save,
                                                     bool keepBackup) {
    DataItemPtr item = getDataItemDeep(key_whit_dot);
    if (!item)
        return SaveOutcome::NothingToSave;
    // The held names are compared as plain text, so a save must use the same file name as the
    // start-up load for this to match.
    if (mHeldFiles.contains(file_save))
        return Refuse(file_save, "it could not be read at start, so it is left as it is");
    std::string text = DataItemJson::Serialise(*item);
    // Outside the try below, so a missing key reaches the caller as an exception instead of
    // becoming Refused, before any folder or file is touched.
    ArchiveEncryption(text);
    std::filesystem::path folder = SaveFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A folder that already exists sets no error, so this runs on each save without a check first.
    if (error)
        return Refuse(file_save, "cannot create " + folder.string() + ": " + error.message());
    try {
        SaveFile::Write(folder / file_save, text, mSyncSaves, keepBackup);
    } catch (const SaveIoError& e) {
        return Refuse(file_save, e.what());
    }
    mLastSaveFailed = false;
    mLastSaveError.clear();
    return SaveOutcome::Saved;
}

DataManager::SaveOutcome DataManager::Refuse(const std::string& file_save, const std::string& reason) {
    Log::Errorf("{} was not saved: {}", file_save, reason);
    mLastSaveFailed = true;
    mLastSaveError = reason;
    // The flag and the reason are set before the callback runs, so it can already read them
    // through the accessors.
    if (mOnSaveFailed)
        mOnSaveFailed(file_save, reason);
    return SaveOutcome::Refused;
}

void DataManager::LoadDataItem(const std::string& key_whit_dot, const std::string& file_read) {
    Log::Info("LoadDataItem:" + key_whit_dot);
    // Reading, decrypting and parsing must all succeed before the merge below; that order is what
    // keeps the tree unchanged when one of them throws.
    std::string text = SaveFile::Read(SaveFolder() / file_read);
    ArchiveDecryption(text);
    DataItemPtr item = DataItemJson::Parse(text);
    AddDataItem(item, mData);
}

DataItemPtr DataManager::ReadDataItem(const std::string& file_read) {
    try {
        std::string text = SaveFile::Read(SaveFolder() / file_read);
        ArchiveDecryption(text);
        return DataItemJson::Parse(text);
    } catch (const SaveFileError&) {
        // Missing, damaged and refused files look alike to the caller here; LoadDataItem keeps
        // them apart by exception.
        return nullptr;
    }
}

bool DataManager::IsFileExist(const std::string& file_name) {
    std::error_code error;
    // The error_code form keeps a file system error from throwing in the middle of a recovery.
    return std::filesystem::exists(SaveFolder() / file_name, error);
}

void DataManager::SaveDataItem(const DataItemPtr& dataItem, const std::filesystem::path& file_save) {
    if (!dataItem)
        return;
    if (mInstance == nullptr)
        throw NullReferenceError("no DataManager instance to encrypt the save");
    std::string text = DataItemJson::Serialise(*dataItem);
    mInstance->ArchiveEncryption(text);
    // Unlike the save by name, this one neither looks at the held files nor turns a failed write
    // into an outcome: the exception goes to the caller, and the last-save state stays as it was.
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
    // The string is replaced only once Decrypt has returned, so a throw leaves the caller's text
    // as it was.
    text = SaveCipher::Decrypt(text, mSaveKey);
}

// Fills `outcome` on each return with a phrase for the caller's log line, so a failed backup is
// reported there and not by a line of its own.
bool DataManager::LoadBackup(const std::string& key_whit_dot, const std::string& file_read, std::string& outcome) {
    std::string backupName = file_read + ".bak";
    if (!IsFileExist(backupName)) {
        outcome = "no " + backupName;
        return false;
    }
    try {
        LoadDataItem(key_whit_dot, backupName);
        outcome = "loaded " + backupName + " instead";
        return true;
    } catch (const SaveFileError& backupError) {
        outcome = backupName + " is unreadable too (" + backupError.what() + ")";
        return false;
    }
}

DataManager::LoadOutcome DataManager::LoadDataItemOrRecover(const std::string& key_whit_dot,
                                                            const std::string& file_read,
                                                            const std::function<void()>& createDefaults) {
    // The handler only notes what went wrong and recovery runs after it, so exceptions from the
    // backup or the defaults are not mistaken for a failure of the first load.
    SaveFileError::Kind kind = SaveFileError::Kind::NotFound;
    std::string problem;
    try {
        LoadDataItem(key_whit_dot, file_read);
        return LoadOutcome::Loaded;
    } catch (const SaveFileError& e) {
        if (e.kind() == SaveFileError::Kind::Key)
            throw; // an unusable key setting is no damage to the file
        kind = e.kind();
        problem = e.what();
    }
    std::string outcome;
    if (kind == SaveFileError::Kind::Io) {
        // Refused by the system (permission, a FIFO, a folder): not damage, so nothing is moved
        // and nothing is written over it; the run goes on from the backup or the defaults.
        mHeldFiles.insert(file_read);
        bool restored = LoadBackup(key_whit_dot, file_read, outcome);
        Log::Errorf("{} could not be read ({}); left it where it is and will not save over it this run; {}",
                    file_read, problem, restored ? outcome : outcome + "; playing from a new record");
        // The name is already on the held list, so a save made by createDefaults under it is
        // answered Refused and the unread file survives.
        if (!restored && createDefaults)
            createDefaults();
        return LoadOutcome::Refused;
    }
    // Key and Io failures have left by now, so what remains is a missing file or one whose content
    // did not decrypt or parse.
    bool damaged = kind != SaveFileError::Kind::NotFound;
    std::string where;
    // The move comes before any recovery write to the same name, so the damaged bytes are kept. A
    // failed move is only noted for the log line, and recovery goes on.
    if (damaged) {
        try {
            where = "moved it to " + SaveFile::MoveAside(SaveFolder() / file_read).string();
        } catch (const SaveFileError& moveError) {
            where = "could not move it aside (" + std::string(moveError.what()) + ")";
        }
    }
    // A backup without its main file means a record existed once, so that case is no first launch
    // and goes on to the logged recovery below.
    if (!damaged && !IsFileExist(file_read + ".bak")) {
        // A first launch: nothing to report.
        if (createDefaults)
            createDefaults();
        return LoadOutcome::Created;
    }
    bool restored = LoadBackup(key_whit_dot, file_read, outcome);
    // A missing file with a good backup reads "Account.dat is missing; loaded Account.dat.bak
    // instead".
    std::string line = damaged ? file_read + " could not be read (" + problem + "); " + where
                               : file_read + " is missing";
    line += "; " + (restored ? outcome : outcome + "; created a new record");
    Log::Error(line);
    // The restored record is written back at once so the next start finds the main file. The
    // outcome is not needed here, since a refused write logs itself and the tree already holds the
    // data.
    if (restored)
        // The backup stays as it is: a damaged file that could not be moved is no backup.
        SaveDataItemTo(key_whit_dot, file_read, false);
    else if (createDefaults)
        createDefaults();
    return restored ? LoadOutcome::Restored : LoadOutcome::Created;
}

void DataManager::RegisterType() {
    TypeRegistry::Register<DataManager>("DataManager").Field("mSyncSaves", &DataManager::mSyncSaves);
}

} // namespace bf
