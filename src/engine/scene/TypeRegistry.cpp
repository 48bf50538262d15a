/*
 * Keeps the process-wide table from type names to their factories and fields. Entry creates or
 * reuses a record, and field lookups go back through Find to reach the bases, which are stored as
 * names.
 */
#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <set>

namespace bf {
namespace {

std::map<std::string, std::unique_ptr<TypeInfo>>& Types() {
    // Built on first use, so a registration made during static initialization finds it ready.
    static std::map<std::string, std::unique_ptr<TypeInfo>> types;
    return types;
}

} // namespace

TypeInfo& TypeRegistry::Entry(const std::string& name, std::type_index type) {
    auto& types = Types();
    // Indexing inserts an empty slot for a new name, which the next test fills.
    auto& slot = types[name];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->mName = name;
        slot->mType = type;
    } else if (slot->mType != type) {
        throw std::logic_error("scene type name '" + name + "' is already registered for another class");
    }
    return *slot;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto& types = Types();
    auto it = types.find(name);
    return it != types.end() ? it->second.get() : nullptr;
}

std::vector<std::string> TypeRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, info] : Types())
        names.push_back(name);
    return names;
}

const TypeInfo::Apply* TypeInfo::FindField(const std::string& field) const {
    if (auto it = mFields.find(field); it != mFields.end())
        return &it->second;
    // Own fields hide base fields of the same name; bases are then searched depth first in Inherit
    // order. Names are resolved on each call, so a base may be registered later, and an unknown
    // one is skipped. Comparing with this stops a type that lists itself from recursing.
    for (const std::string& base : mBases)
        if (const TypeInfo* info = TypeRegistry::Find(base); info != nullptr && info != this)
            if (const Apply* found = info->FindField(field))
                return found;
    return nullptr;
}

std::vector<std::string> TypeInfo::FieldNames() const {
    // The set sorts the names and merges a field that both type and base define.
    std::set<std::string> names;
    for (const auto& [name, apply] : mFields)
        names.insert(name);
    for (const std::string& base : mBases)
        if (const TypeInfo* info = TypeRegistry::Find(base); info != nullptr && info != this)
            for (const std::string& name : info->FieldNames())
                names.insert(name);
    return {names.begin(), names.end()};
}

} // namespace bf
