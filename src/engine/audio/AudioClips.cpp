#include "engine/audio/AudioClips.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace bf {

namespace {

using Recipe = AudioClips::Recipe;

// One clip being made: whoever asks first makes it, later askers wait for that one clip only.
struct Slot {
    std::once_flag once;
    AudioClipPtr clip;
};

struct Library {
    std::mutex mutex;
    std::map<std::string, Recipe> recipes;
    std::map<std::string, AudioClipPtr> clips;
    std::map<std::string, std::shared_ptr<Slot>> slots;
};

Library& L() {
    static Library library;
    return library;
}

} // namespace

AudioClipPtr AudioClips::Find(const std::string& id) {
    Library& lib = L();
    std::shared_ptr<Slot> slot;
    Recipe recipe;
    {
        std::lock_guard lock(lib.mutex);
        if (auto it = lib.clips.find(id); it != lib.clips.end())
            return it->second;
        auto found = lib.recipes.find(id);
        if (found == lib.recipes.end())
            return nullptr;
        recipe = found->second;
        auto& entry = lib.slots[id];
        if (!entry)
            entry = std::make_shared<Slot>();
        slot = entry;
    }
    std::call_once(slot->once, [&] { slot->clip = std::make_shared<const AudioClip>(id, recipe()); });
    std::lock_guard lock(lib.mutex);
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

void AudioClips::RegisterRecipe(const std::string& id, Recipe recipe) {
    Library& lib = L();
    std::lock_guard lock(lib.mutex);
    if (!lib.clips.count(id))
        lib.recipes.emplace(id, std::move(recipe));
}

void AudioClips::LoadAll() {
    // Every clip on its own thread: start-up waits for the longest one, not for their sum.
    std::vector<std::thread> workers;
    for (const auto& id : Ids())
        workers.emplace_back([id] { Find(id); });
    for (auto& worker : workers)
        worker.join();
}

} // namespace bf
