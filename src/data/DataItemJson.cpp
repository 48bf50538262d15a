/*
 * Turns an item tree into JSON text and back by recursion, one call for each node. Writing uses an
 * ordered JSON type to keep the field order, while reading uses the plain type, since fields are
 * looked up by name. Reading hands a path such as item.mItemList[2] down the recursion, so an
 * error names the spot.
 */
#include "data/DataItemJson.h"

#include "data/SaveFileError.h"

#include <nlohmann/json.hpp>

namespace bf {
namespace {

using OrderedJson = nlohmann::ordered_json;

OrderedJson ToJson(const DataItem& item) {
    OrderedJson list = OrderedJson::array();
    // A null child is left out, because a null in the list would fail the object check when read
    // back.
    for (const DataItemPtr& child : item.mItemList)
        if (child)
            list.push_back(ToJson(*child));
    OrderedJson json;
    json["mKey"] = item.mKey;
    json["mIsDataGroup"] = item.mIsDataGroup;
    json["mValue"] = item.mValue;
    json["mInfo"] = item.mInfo;
    json["mItemList"] = std::move(list);
    return json;
}

// A missing field reads as what a written file holds for it; a field of the wrong type is damage.
const nlohmann::json* Field(const nlohmann::json& object, const char* name, nlohmann::json::value_t type,
                            const std::string& where) {
    auto it = object.find(name);
    if (it == object.end())
        return nullptr;
    // An explicit JSON null is a wrong type as well, so only an absent field gets the fallback.
    if (it->type() != type)
        throw SaveJsonError(where + "." + name + " is a " + it->type_name() + ", not a " +
                            nlohmann::json(type).type_name());
    return &*it;
}

template <typename T>
T FieldOr(const nlohmann::json& object, const char* name, nlohmann::json::value_t type, const std::string& where,
          T fallback) {
    const nlohmann::json* field = Field(object, name, type, where);
    return field != nullptr ? field->get<T>() : fallback;
}

DataItemPtr FromJson(const nlohmann::json& json, const std::string& where, int depth) {
    // The root is depth 0, so an item at depth 64 still passes and one at 65 throws, which bounds
    // the recursion.
    if (depth > DataItemJson::cMaxDepth)
        throw SaveJsonError(where + " is nested too deeply");
    if (!json.is_object())
        throw SaveJsonError(where + " is a " + std::string(json.type_name()) + ", not an item object");
    using Type = nlohmann::json::value_t;
    auto item = std::make_shared<DataItem>();
    // Only the key makes an item: without it nothing can find the item again.
    const nlohmann::json* key = Field(json, "mKey", Type::string, where);
    if (key == nullptr)
        throw SaveJsonError(where + " has no \"mKey\"");
    item->mKey = key->get<std::string>();
    item->mIsDataGroup = FieldOr(json, "mIsDataGroup", Type::boolean, where, false);
    item->mValue = FieldOr(json, "mValue", Type::string, where, std::string());
    item->mInfo = FieldOr(json, "mInfo", Type::string, where, std::string());
    const nlohmann::json* list = Field(json, "mItemList", Type::array, where);
    if (list == nullptr)
        return item;
    item->mItemList.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i)
        item->mItemList.push_back(FromJson((*list)[i], where + ".mItemList[" + std::to_string(i) + "]", depth + 1));
    return item;
}

} // namespace

std::string DataItemJson::Serialise(const DataItem& item) {
    // Bytes that are not valid UTF-8 become the replacement character; the library's strict
    // default would throw and the save would be lost.
    return ToJson(item).dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

DataItemPtr DataItemJson::Parse(std::string_view text) {
    nlohmann::json json;
    try {
        // Library exceptions become SaveJsonError, the type FromJson throws too, so callers meet
        // one kind of failure.
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw SaveJsonError(std::string("the text is not JSON (") + e.what() + ")");
    }
    return FromJson(json, "item", 0);
}

} // namespace bf
