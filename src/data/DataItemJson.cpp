#include "data/DataItemJson.h"

#include "data/SaveFileError.h"

#include <nlohmann/json.hpp>

namespace bf {
namespace {

using OrderedJson = nlohmann::ordered_json;

OrderedJson ToJson(const DataItem& item) {
    OrderedJson list = OrderedJson::array();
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

const nlohmann::json& Field(const nlohmann::json& object, const char* name, nlohmann::json::value_t type,
                            const std::string& where) {
    auto it = object.find(name);
    if (it == object.end())
        throw SaveJsonError(where + " has no \"" + name + "\"");
    if (it->type() != type)
        throw SaveJsonError(where + "." + name + " is a " + it->type_name() + ", not a " +
                            nlohmann::json(type).type_name());
    return *it;
}

DataItemPtr FromJson(const nlohmann::json& json, const std::string& where, int depth) {
    if (depth > DataItemJson::cMaxDepth)
        throw SaveJsonError(where + " is nested too deeply");
    if (!json.is_object())
        throw SaveJsonError(where + " is a " + std::string(json.type_name()) + ", not an item object");
    using Type = nlohmann::json::value_t;
    auto item = std::make_shared<DataItem>();
    item->mKey = Field(json, "mKey", Type::string, where).get<std::string>();
    item->mIsDataGroup = Field(json, "mIsDataGroup", Type::boolean, where).get<bool>();
    item->mValue = Field(json, "mValue", Type::string, where).get<std::string>();
    item->mInfo = Field(json, "mInfo", Type::string, where).get<std::string>();
    const nlohmann::json& list = Field(json, "mItemList", Type::array, where);
    item->mItemList.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        item->mItemList.push_back(FromJson(list[i], where + ".mItemList[" + std::to_string(i) + "]", depth + 1));
    return item;
}

} // namespace

std::string DataItemJson::Serialise(const DataItem& item) {
    return ToJson(item).dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

DataItemPtr DataItemJson::Parse(std::string_view text) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw SaveJsonError(std::string("the text is not JSON (") + e.what() + ")");
    }
    return FromJson(json, "item", 0);
}

} // namespace bf
