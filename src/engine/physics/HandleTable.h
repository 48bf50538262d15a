#pragma once

// Private to the physics world: the owner behind the handles it hands out.

#include <cstdint>
#include <memory>
#include <vector>

namespace bf {

/// Owns objects of type T and names them by `Id` handles (index, generation and the owning
/// world). A freed slot is reused with a new generation, so a stale handle names nothing; so
/// does a handle of another table. Every look-up checks, in every build.
template <class T, class Id>
class HandleTable {
public:
    /// `owner` goes into every handle, so that a handle of another world is told apart.
    explicit HandleTable(uint32_t owner) : mOwner(owner) {}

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
        return Id{index, entry.generation, mOwner};
    }

    /// The object the handle names, or null when it is stale, of another table, or names nothing.
    T* Find(Id id) const {
        if (id.world != mOwner || id.index >= mEntries.size())
            return nullptr;
        const Entry& entry = mEntries[id.index];
        return entry.generation == id.generation ? entry.object.get() : nullptr;
    }

    /// Destroys the object and resets the handle; false, and nothing done, when the handle
    /// names nothing here.
    bool Remove(Id& id) {
        if (Find(id) == nullptr)
            return false;
        Entry& entry = mEntries[id.index];
        entry.object.reset();
        entry.generation = entry.generation == UINT32_MAX ? 1 : entry.generation + 1;
        mFree.push_back(id.index);
        id = Id{};
        return true;
    }

private:
    struct Entry {
        std::unique_ptr<T> object;
        uint32_t generation = 1;
    };
    uint32_t mOwner;
    std::vector<Entry> mEntries;
    std::vector<uint32_t> mFree;
};

} // namespace bf
