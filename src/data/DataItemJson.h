#pragma once

#include "data/DataItem.h"

#include <string>
#include <string_view>

namespace bf {

/// The JSON form of an item subtree: "mKey", "mIsDataGroup", "mValue", "mInfo", "mItemList"
/// in that order, pretty-printed with four spaces.
class DataItemJson {
public:
    /// Deepest item nesting accepted when parsing; the game's records are two levels deep.
    static constexpr int cMaxDepth = 64;

    /// The pretty-printed JSON of the item and its subtree.
    static std::string Serialise(const DataItem& item);
    /// A new item from JSON text (any JSON whitespace). Every item needs a text "mKey"; a
    /// missing "mIsDataGroup", "mValue", "mInfo" or "mItemList" reads as false, empty, empty
    /// and no children; other fields are ignored. Throws `SaveJsonError` saying what is wrong.
    static DataItemPtr Parse(std::string_view text);
};

} // namespace bf
