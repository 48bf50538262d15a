#pragma once

#include "data/DataItem.h"
#include "engine/core/Behaviour.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace bf {

/// The in-memory tree of saved items ("Account", "Audio") and its encrypted save files in
/// the save folder (`DataFolder::Path() / "Save"`). One instance for the whole run.
class DataManager : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The live instance; set by the constructor, cleared when destroyed.
    static DataManager* mInstance;

    /// What a save did.
    enum class SaveOutcome {
        Saved,         ///< the file holds the subtree
        NothingToSave, ///< no item at the key path; nothing written
        Refused,       ///< the system refused the write (permission, full disk, no regular file)
    };
    /// How a start-up load ended.
    enum class LoadOutcome {
        Loaded,   ///< the file loaded as it was
        Restored, ///< the file was missing or damaged; NAME.bak took its place
        Created,  ///< the file was missing or damaged and no backup helped; defaults were made
        Refused,  ///< the system refused the read; the file stays untouched and is not saved over
    };

    /// Starts with an empty tree and the save key setting; becomes `mInstance`.
    DataManager();
    ~DataManager() override;
    /// Clears `mInstance` when it is this one.
    void OnDestroy() override;

    /// The root items, in the order they were first added.
    DataItemList mData;
    /// The save key (8 ASCII characters: DES key and IV); read from the build settings.
    std::string mSaveKey;

    // Tree.

    /// Sets or creates the item at the dotted path, creating missing groups on the way.
    void AddData(const std::string& key_whit_dot, const std::string& value, const std::string& info);
    /// The item at the dotted path, or null when any segment is missing.
    DataItemPtr getDataItemDeep(const std::string& key_whit_dot);
    /// The first item of `items` with that key; null for a null list or no match.
    DataItemPtr getDataItem(const std::string& key, const DataItemList* items);
    /// The first child of `items` with that key; null when `items` is null or has none.
    DataItemPtr getDataItemInList(const std::string& key, const DataItemPtr& items);
    /// The same as `getDataItemInList`, without the instance.
    static DataItemPtr GetDataItemInList(const std::string& key, const DataItemPtr& items);
    /// Merges one item (and, for a group, its subtree) into a list by key; inserts the given
    /// object itself where its key is new.
    void AddDataItem(const DataItemPtr& dataItem, DataItemList& toDataList);
    /// Removes that very object (not an equal key) from the children of `from_dataItem`.
    void DeleteDataItem(const DataItem* dataItem, const DataItemPtr& from_dataItem);

    // Files.

    /// The folder of the save files.
    static std::filesystem::path SaveFolder();
    /// Saves the subtree at the path to the file in the save folder (nothing when absent).
    /// The write is atomic and the previous file is kept as NAME.bak. A write the system
    /// refuses throws nothing: it logs one line, sets `lastSaveFailed`, runs `mOnSaveFailed`
    /// and answers `Refused`; the next save tries again. Throws `SaveKeyError` without a key.
    SaveOutcome SaveDataItem(const std::string& key_whit_dot, const std::string& file_save);
    /// Reads the file from the save folder and merges its subtree (by the file's own root key)
    /// into `mData`. Throws a `SaveFileError`; the tree is unchanged then.
    void LoadDataItem(const std::string& key_whit_dot, const std::string& file_read);
    /// The subtree a file of the save folder holds, without touching the tree; null when the
    /// file is missing or cannot be read.
    DataItemPtr ReadDataItem(const std::string& file_read);
    /// True when the file exists in the save folder.
    bool IsFileExist(const std::string& file_name);
    /// Saves the item to a full path with the live instance's key; the folder must exist.
    static void SaveDataItem(const DataItemPtr& dataItem, const std::filesystem::path& file_save);
    /// Reads a plain (unencrypted) JSON file into a new item; the tree is not touched.
    static DataItemPtr LoadDataItemFullPath(const std::string& key_whit_dot, const std::filesystem::path& file_read);
    /// Replaces the text by its encrypted Base64 form.
    void ArchiveEncryption(std::string& text);
    /// Replaces the Base64 text by the text it encrypts; throws `SaveFormatError` or `SavePaddingError`.
    void ArchiveDecryption(std::string& text);

    /// Start-up load that never leaves the record missing. A missing file is restored from
    /// NAME.bak when that is readable, else `createDefaults` runs (it builds and saves the
    /// record). A damaged file is moved aside under a time-stamped name (or left where it is
    /// when it cannot be moved) and the backup or the defaults take its place. A read the
    /// system refuses leaves the file alone: the backup or the defaults are used in memory and
    /// the file is not saved over for the rest of the run. One log line for each recovery.
    LoadOutcome LoadDataItemOrRecover(const std::string& key_whit_dot, const std::string& file_read,
                                      const std::function<void()>& createDefaults);

    /// True when the last save was refused by the system; a later good save clears it.
    bool lastSaveFailed() const { return mLastSaveFailed; }
    /// Why the last refused save failed; empty after a good one.
    const std::string& lastSaveError() const { return mLastSaveError; }
    /// Runs on every refused save with the file name and the reason (for an on-screen notice).
    std::function<void(const std::string& file, const std::string& reason)> mOnSaveFailed;

    /// False skips the fsync calls of saves (benchmarks, tests).
    bool mSyncSaves = true;

private:
    SaveOutcome SaveDataItemTo(const std::string& key_whit_dot, const std::string& file_save, bool keepBackup);
    SaveOutcome Refuse(const std::string& file_save, const std::string& reason);
    bool LoadBackup(const std::string& key_whit_dot, const std::string& file_read, std::string& outcome);

    bool mLastSaveFailed = false;
    std::string mLastSaveError;
    // Files whose read the system refused: saving over them could destroy what they hold.
    std::set<std::string> mHeldFiles;
};

} // namespace bf
