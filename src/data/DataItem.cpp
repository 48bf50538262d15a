/*
 * Builds tree nodes from texts taken by value and moved in, so a caller's temporaries are not
 * copied.
 */
#include "data/DataItem.h"

namespace bf {

DataItem::DataItem(std::string key, std::string value, std::string info)
    : mKey(std::move(key)), mValue(std::move(value)), mInfo(std::move(info)) {}

DataItemPtr DataItem::Make(std::string key, std::string value, std::string info) {
    return std::make_shared<DataItem>(std::move(key), std::move(value), std::move(info));
}

} // namespace bf
