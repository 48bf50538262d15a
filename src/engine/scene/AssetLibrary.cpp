#include "engine/scene/AssetLibrary.h"

#include <map>
#include <mutex>

namespace bf {
namespace {

struct Store {
    std::recursive_mutex mutex; // a resolver may register other assets
    std::map<std::type_index, std::map<std::string, std::shared_ptr<void>>> assets;
    std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> resolvers;
};

Store& Assets() {
    static Store store;
    return store;
}

} // namespace

void AssetLibrary::Put(std::type_index type, const std::string& id, std::shared_ptr<void> asset) {
    Store& s = Assets();
    std::lock_guard lock(s.mutex);
    if (asset)
        s.assets[type][id] = std::move(asset);
    else
        s.assets[type].erase(id);
}

std::shared_ptr<void> AssetLibrary::Take(std::type_index type, const std::string& id) {
    Store& s = Assets();
    std::lock_guard lock(s.mutex);
    auto& ofType = s.assets[type];
    if (auto it = ofType.find(id); it != ofType.end())
        return it->second;
    auto resolver = s.resolvers.find(type);
    if (resolver == s.resolvers.end() || !resolver->second)
        return nullptr;
    auto made = resolver->second(id);
    if (made)
        s.assets[type][id] = made;
    return made;
}

void AssetLibrary::PutResolver(std::type_index type, std::function<std::shared_ptr<void>(const std::string&)> resolver) {
    Store& s = Assets();
    std::lock_guard lock(s.mutex);
    if (resolver)
        s.resolvers[type] = std::move(resolver);
    else
        s.resolvers.erase(type);
}

std::vector<std::string> AssetLibrary::IdsOf(std::type_index type) {
    Store& s = Assets();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> ids;
    if (auto it = s.assets.find(type); it != s.assets.end())
        for (const auto& [id, asset] : it->second)
            ids.push_back(id);
    return ids;
}

void AssetLibrary::Clear() {
    Store& s = Assets();
    std::map<std::type_index, std::map<std::string, std::shared_ptr<void>>> assets;
    {
        std::lock_guard lock(s.mutex);
        assets.swap(s.assets);
        s.resolvers.clear();
    }
    // Assets are released outside the lock: their destructors may call back in.
}

} // namespace bf
