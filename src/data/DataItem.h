#pragma once

#include <memory>
#include <string>
#include <vector>

namespace bf {

class DataItem;
/// Items are shared: the tree owns them, and whoever inserted one still sees it change.
using DataItemPtr = std::shared_ptr<DataItem>;
/// An ordered list of items; lookups take the first item with a key.
using DataItemList = std::vector<DataItemPtr>;

/// One node of the saved key/value tree. Field order is the field order of the save files.
class DataItem {
public:
    DataItem() = default;
    /// Stores the three texts unchanged; a value item with no children.
    DataItem(std::string key, std::string value, std::string info);

    /// Shorthand for `std::make_shared<DataItem>(key, value, info)`.
    static DataItemPtr Make(std::string key, std::string value = "", std::string info = "");

    /// One key path segment; never holds a dot when made by `AddData`.
    std::string mKey;
    /// True for an inner node made as a group.
    bool mIsDataGroup = false;
    /// The value text ("0", "True"); empty for groups.
    std::string mValue;
    /// A free note; the game stores the empty text.
    std::string mInfo;
    /// The children, in insertion order.
    DataItemList mItemList;
};

} // namespace bf
