#pragma once

// Private to the physics world: the owner behind the handles it hands out.

#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

namespace bf {

/// Owns objects of type T and names them by `Id` handles (index and generation). A freed slot
/// is reused with a new generation, so a stale handle is caught in debug builds.
template <class T, class Id>
class HandleTable {
public:
    /// Takes ownership and returns the handle that names the object.
    Id Add(std::unique_ptr<T> object) {
        uint32_t index;
        if (!mFree.empty()) {
            index = mFree.back();
            mFree.pop_back();
        } else {
            index = static_cast<uint32_t>(mEntries.size());
            mEntries.emplace_back();
        }
        Entry& entry = mEntries[index];
        entry.object = std::move(object);
        return Id{index, entry.generation};
    }

    /// The object a live handle names.
    T& Get(Id id) const {
        assert(id.index < mEntries.size() && mEntries[id.index].generation == id.generation && mEntries[id.index].object);
        return *mEntries[id.index].object;
    }

    /// Destroys the object and resets the handle; a handle that names nothing is left alone.
    void Remove(Id& id) {
        if (!id.IsValid())
            return;
        Entry& entry = mEntries[id.index];
        assert(entry.generation == id.generation);
        entry.object.reset();
        entry.generation = entry.generation == UINT32_MAX ? 1 : entry.generation + 1;
        mFree.push_back(id.index);
        id = Id{};
    }

private:
    struct Entry {
        std::unique_ptr<T> object;
        uint32_t generation = 1;
    };
    std::vector<Entry> mEntries;
    std::vector<uint32_t> mFree;
};

} // namespace bf
