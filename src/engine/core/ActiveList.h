#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bf {

template <typename T>
class ActiveList;

/// Where an item stands in its type's `ActiveList`; a type kept in one holds it as the public
/// member `mActiveSlot`. Only the list reads it, and a copy of the item starts unlisted.
class ActiveSlot {
public:
    ActiveSlot() = default;
    ActiveSlot(const ActiveSlot&) {}
    ActiveSlot& operator=(const ActiveSlot&) { return *this; }

private:
    template <typename>
    friend class ActiveList;
    static constexpr size_t cNone = SIZE_MAX;
    size_t mIndex = cNone;
};

/// The active and enabled components of one type, kept by their OnEnable/OnDisable so that
/// the renderer and the UI need not walk every object each frame. Order is enabling order.
/// Adding and removing cost O(1) and touch only the item and the list: each item keeps its
/// index, and a removed entry leaves a hole that the next read of the list closes, so a level
/// that enables or drops thousands of blocks at once stays linear.
template <typename T>
class ActiveList {
public:
    static void Add(T* item) {
        State& s = Get();
        if (Listed(s, item))
            return;
        item->mActiveSlot.mIndex = s.items.size();
        s.items.push_back(item);
    }
    static void Remove(T* item) {
        State& s = Get();
        if (!Listed(s, item))
            return;
        s.items[item->mActiveSlot.mIndex] = nullptr;
        item->mActiveSlot.mIndex = ActiveSlot::cNone;
        ++s.holes;
    }
    /// The list without holes, in enabling order.
    static std::vector<T*>& Items() {
        State& s = Get();
        if (s.holes > 0)
            Compact(s);
        return s.items;
    }

private:
    struct State {
        std::vector<T*> items;
        size_t holes = 0;
    };
    static State& Get() {
        static State state;
        return state;
    }
    static bool Listed(const State& s, const T* item) {
        const size_t index = item->mActiveSlot.mIndex;
        return index < s.items.size() && s.items[index] == item;
    }
    static void Compact(State& s) {
        size_t kept = 0;
        for (T* item : s.items)
            if (item != nullptr) {
                item->mActiveSlot.mIndex = kept;
                s.items[kept++] = item;
            }
        s.items.resize(kept);
        s.holes = 0;
    }
};

} // namespace bf
