#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace bf {

/// Shared assets by type and id (audio clips, materials, sprites), for scene fields written
/// `{"asset": "id"}`. A module registers its assets at start-up, or a resolver that makes them
/// on first request.
class AssetLibrary {
public:
    /// Makes the asset of an id on demand; returns null when the id is unknown.
    template <typename T>
    using Resolver = std::function<std::shared_ptr<T>(const std::string& id)>;

    /// Registers (or replaces) the asset of type T under `id`.
    template <typename T>
    static void Register(const std::string& id, std::shared_ptr<T> asset) {
        Put(typeid(T), id, std::static_pointer_cast<void>(std::move(asset)));
    }
    /// The asset of type T under `id`, asking the resolver of T when it is not registered;
    /// null when unknown.
    template <typename T>
    static std::shared_ptr<T> Get(const std::string& id) {
        return std::static_pointer_cast<T>(Take(typeid(T), id));
    }
    /// Sets the resolver of T (null removes it); what it returns is kept under the id.
    template <typename T>
    static void SetResolver(Resolver<T> resolver) {
        if (!resolver) {
            PutResolver(typeid(T), nullptr);
            return;
        }
        PutResolver(typeid(T), [resolver = std::move(resolver)](const std::string& id) {
            return std::static_pointer_cast<void>(resolver(id));
        });
    }
    /// The ids registered (or resolved so far) for T, sorted.
    template <typename T>
    static std::vector<std::string> Ids() { return IdsOf(typeid(T)); }
    /// Forgets every asset and resolver (tests; shut-down before the devices close).
    static void Clear();

private:
    static void Put(std::type_index type, const std::string& id, std::shared_ptr<void> asset);
    static std::shared_ptr<void> Take(std::type_index type, const std::string& id);
    static void PutResolver(std::type_index type, std::function<std::shared_ptr<void>(const std::string&)> resolver);
    static std::vector<std::string> IdsOf(std::type_index type);
};

} // namespace bf
