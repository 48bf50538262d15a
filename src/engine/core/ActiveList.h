#pragma once

#include <algorithm>
#include <vector>

namespace bf {

/// The active and enabled components of one type, kept by their OnEnable/OnDisable so that
/// the renderer and the UI need not walk every object each frame. Order is enabling order.
template <typename T>
class ActiveList {
public:
    static void Add(T* item) {
        auto& list = Items();
        if (std::find(list.begin(), list.end(), item) == list.end())
            list.push_back(item);
    }
    static void Remove(T* item) {
        auto& list = Items();
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end())
            list.erase(it);
    }
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

} // namespace bf
