/*
 * Keeps one process-wide table of sounds by id and makes a recipe's clip when it is first asked
 * for. A lookup tries the finished clips, then the recipes, then a per-id slot in which one caller
 * reads the disk cache or runs the recipe while others wait. The mutex covers the maps only, not
 * the synthesis, so different sounds can be made side by side. The cache folder is copied at
 * lookup, so set it before asking for clips that should use it.
 */
#include "engine/audio/AudioClips.h"

#include "engine/audio/ClipCache.h"
#include "engine/core/Log.h"
#include "engine/core/ParallelJobs.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace bf {

namespace {

using Recipe = AudioClips::Recipe;

// One clip being made: whoever asks first makes it, later askers wait for that one clip only.
struct Slot {
    // If making the clip throws, the flag stays unset and the next caller tries again.
    std::once_flag once;
    AudioClipPtr clip;
};

struct Entry {
    Recipe recipe;
    uint32_t version = 1;
};

// The mutex guards all the other fields; a slot's clip is guarded by its own flag instead.
struct Library {
    std::mutex mutex;
    std::filesystem::path cacheFolder;
    std::map<std::string, Entry> recipes;
    std::map<std::string, AudioClipPtr> clips;
    std::map<std::string, std::shared_ptr<Slot>> slots;
};

Library& L() {
    static Library library;
    return library;
}

// The recipe's samples, from the cache when it holds this version, else made (and stored).
std::vector<float> Make(const std::string& id, const Entry& entry, const std::filesystem::path& cacheFolder) {
    if (cacheFolder.empty())
        return entry.recipe();
    uint64_t key = ClipCache::Key(id, entry.version);
    if (auto cached = ClipCache::Load(cacheFolder, id, key))
        return std::move(*cached);
    std::vector<float> samples = entry.recipe();
    // A failed save costs a warning only; the samples are returned all the same.
    if (!ClipCache::Save(cacheFolder, id, key, samples))
        Log::Warningf("could not keep the sound '{}' in {}", id, cacheFolder.string());
    return samples;
}

} // namespace

AudioClipPtr AudioClips::Find(const std::string& id) {
    Library& lib = L();
    std::shared_ptr<Slot> slot;
    Entry recipe;
    std::filesystem::path cacheFolder;
    {
        std::lock_guard lock(lib.mutex);
        if (auto it = lib.clips.find(id); it != lib.clips.end())
            return it->second;
        auto found = lib.recipes.find(id);
        if (found == lib.recipes.end())
            return nullptr;
        // Recipe and folder are copied out because they are used after the lock is released.
        recipe = found->second;
        cacheFolder = lib.cacheFolder;
        auto& entry = lib.slots[id];
        if (!entry)
            entry = std::make_shared<Slot>();
        slot = entry;
    }
    std::call_once(slot->once, [&] { slot->clip = std::make_shared<const AudioClip>(id, Make(id, recipe, cacheFolder)); });
    std::lock_guard lock(lib.mutex);
    // Does nothing when another waiter has already stored the clip; from here on lookups stop at
    // the first map.
    lib.clips.emplace(id, slot->clip);
    return slot->clip;
}

AudioClipPtr AudioClips::Get(const std::string& id) {
    if (auto clip = Find(id))
        return clip;
    throw UnknownAudioClipError("unknown audio clip '" + id + "'");
}

std::vector<std::string> AudioClips::Ids() {
    Library& lib = L();
    std::lock_guard lock(lib.mutex);
    std::vector<std::string> ids;
    for (const auto& [id, recipe] : lib.recipes)
        ids.push_back(id);
    // A recipe that has been made is in both maps, so only clips without a recipe are added here
    // and no id appears twice.
    for (const auto& [id, clip] : lib.clips)
        if (!lib.recipes.count(id))
            ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

void AudioClips::Register(const std::string& id, AudioClipPtr clip) {
    Library& lib = L();
    std::lock_guard lock(lib.mutex);
    lib.clips[id] = std::move(clip);
}

void AudioClips::RegisterRecipe(const std::string& id, Recipe recipe, uint32_t version) {
    Library& lib = L();
    std::lock_guard lock(lib.mutex);
    // A finished clip blocks the recipe, and emplace keeps an earlier recipe with the same id.
    if (!lib.clips.count(id))
        lib.recipes.emplace(id, Entry{std::move(recipe), version});
}

void AudioClips::SetCacheFolder(const std::filesystem::path& folder) {
    Library& lib = L();
    std::lock_guard lock(lib.mutex);
    lib.cacheFolder = folder;
}

void AudioClips::LoadAll() {
    // Every clip on its own thread: start-up waits for the longest one, not for their sum.
    std::vector<std::string> ids = Ids();
    RunParallelJobs(ids.size(), [&ids](size_t i) { Find(ids[i]); });
}

} // namespace bf
