#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace bf {

/// The active and enabled components of one type, kept by their OnEnable/OnDisable so that
/// the renderer and the UI need not walk every object each frame. Order is enabling order.
/// Adding and removing cost O(1): a removed entry leaves a hole that the next read of the
/// list closes, so a level that enables or drops thousands of blocks at once stays linear.
template <typename T>
class ActiveList {
public:
    static void Add(T* item) {
        State& s = Get();
        if (s.slots.contains(item))
            return;
        s.slots.emplace(item, s.items.size());
        s.items.push_back(item);
    }
    static void Remove(T* item) {
        State& s = Get();
        auto it = s.slots.find(item);
        if (it == s.slots.end())
            return;
        s.items[it->second] = nullptr;
        s.slots.erase(it);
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
        std::unordered_map<T*, size_t> slots;
        size_t holes = 0;
    };
    static State& Get() {
        static State state;
        return state;
    }
    static void Compact(State& s) {
        size_t kept = 0;
        for (T* item : s.items)
            if (item != nullptr) {
                s.slots[item] = kept;
                s.items[kept++] = item;
            }
        s.items.resize(kept);
        s.holes = 0;
    }
};

} // namespace bf
