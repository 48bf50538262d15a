#include "data/AccountSchema.h"

#include "data/AccountConfig.h"
#include "data/DailyStars.h"
#include "data/StarRecord.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <climits>

namespace bf {
namespace {

constexpr const char* cDecimal = "0123456789";
constexpr const char* cIdAlphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char* cStarDigits = "0123";
constexpr long long cIntMax = INT_MAX;
constexpr long long cIntMin = INT_MIN;
// A date and time stamp "yyyyMMddHHmmss".
constexpr size_t cStampLength = 14;
// A stamp and sixteen random characters.
constexpr size_t cIdLength = 30;

using K = AccountSchema::Kind;

AccountSchema::Item Whole(const char* key, long long min, long long max, bool required = false) {
    AccountSchema::Item item{key, K::Whole};
    item.min = min;
    item.max = max;
    item.required = required;
    return item;
}

AccountSchema::Item Digits(const char* key, size_t length, const char* alphabet) {
    AccountSchema::Item item{key, K::Digits};
    item.length = length;
    item.alphabet = alphabet;
    return item;
}

const DataItem* Child(const DataItem& account, std::string_view key) {
    for (const DataItemPtr& child : account.mItemList)
        if (child && child->mKey == key)
            return child.get();
    return nullptr;
}

// The upper bound of a whole-number item, read from the item it follows where it has one.
long long UpperBound(const AccountSchema::Item& item, const DataItem& account) {
    if (item.maxItem == nullptr)
        return item.max;
    int bound = 0;
    const DataItem* other = Child(account, item.maxItem);
    return other && AccountSchema::ParseWhole(other->mValue, bound) ? bound : item.min;
}

} // namespace

const std::vector<AccountSchema::Item>& AccountSchema::Items() {
    static const std::vector<Item> items = [] {
        std::vector<Item> table = {
            Digits("ID", cIdLength, cIdAlphabet),
            Digits("CreateTime", cStampLength, cDecimal),
            Whole("LaunchCount", 0, cIntMax),
            Item{"VibrateOn", K::Switch},
            // Spending checks the balance; a debt is the game's own business, not damage.
            Whole("Money", cIntMin, cIntMax, true),
            Whole("Diamond", cIntMin, cIntMax),
            Whole("Energy", cIntMin, cIntMax),
            Whole("CannonCount", cIntMin, cIntMax),
            Digits("EnergyTime", cStampLength, cDecimal),
            Whole("Level", 1, cMaxLevel, true),
            Whole("World", cIntMin, cIntMax),
            Whole("StageLevel", cIntMin, cIntMax),
            Whole("mPierceCount", 0, cIntMax),
            Whole("mLaserCount", 0, cIntMax),
            Item{"Cannon", K::Cannon},
            Digits("NewCannon", 1, "01"),
            Whole("UnLockCount", cIntMin, cIntMax),
            Whole("CurrentSelectLevel", cIntMin, cIntMax),
            Digits(StarRecord::cKey, StarRecord::cLevelScenes, cStarDigits),
            Item{DailyStars::cKey, K::Days},
            Whole("VictoryPaidLevel", 0, 0),
        };
        table.back().maxItem = "Level";
        return table;
    }();
    return items;
}

const AccountSchema::Item* AccountSchema::Find(std::string_view key) {
    for (const Item& item : Items())
        if (key == item.key)
            return &item;
    return nullptr;
}

bool AccountSchema::ParseWhole(const std::string& text, int& value) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars takes a "-" itself, but no "+"; "+-3" stays refused.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-')
            return false;
    }
    if (begin == end)
        return false;
    auto [last, error] = std::from_chars(begin, end, value);
    return error == std::errc() && last == end;
}

std::optional<std::string> AccountSchema::Problem(const Item& item, const std::string& value, const DataItem& account) {
    switch (item.kind) {
    case Kind::Whole: {
        long long max = UpperBound(item, account);
        int number = 0;
        if (ParseWhole(value, number) && number >= item.min && number <= max)
            return std::nullopt;
        if (item.maxItem != nullptr)
            return fmt::format("not a whole number from {} to {} ({})", item.min, max, item.maxItem);
        return fmt::format("not a whole number from {} to {}", item.min, max);
    }
    case Kind::Digits:
        if (value.size() == item.length && value.find_first_not_of(item.alphabet) == std::string::npos)
            return std::nullopt;
        return fmt::format("not {} characters of \"{}\"", item.length, item.alphabet);
    case Kind::Switch: {
        std::string lower = value;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(c | 0x20); });
        if (value.size() == lower.size() && (lower == "true" || lower == "false"))
            return std::nullopt;
        return std::string("not True or False");
    }
    case Kind::Cannon:
        for (int i = 1; i <= cCannons; ++i)
            if (value == fmt::format("Cannon_{:02}", i))
                return std::nullopt;
        return fmt::format("not a cannon from Cannon_01 to Cannon_{:02}", cCannons);
    case Kind::Days:
        return DailyStars::Problem(value);
    }
    return std::string("of no known kind");
}

std::string AccountSchema::Fallback(const Item& item, const DataItem& account) {
    if (item.maxItem != nullptr) {
        long long below = UpperBound(item, account) - 1;
        return std::to_string(std::max(item.min, below));
    }
    if (item.kind == Kind::Days)
        return "";
    DataItemPtr defaults = AccountConfig::BuildDefaultAccount();
    const DataItem* fresh = Child(*defaults, item.key);
    return fresh ? fresh->mValue : std::to_string(item.min);
}

std::vector<std::string> AccountSchema::Problems(const DataItem& account) {
    std::vector<std::string> lines;
    for (const Item& item : Items()) {
        const DataItem* present = Child(account, item.key);
        if (present == nullptr) {
            if (item.required)
                lines.push_back(fmt::format("{} is missing", item.key));
            continue;
        }
        if (auto problem = Problem(item, present->mValue, account))
            lines.push_back(fmt::format("{} '{}' is {}", item.key, present->mValue, *problem));
    }
    return lines;
}

} // namespace bf
