#include "engine/core/ActiveList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Item {
    explicit Item(int itemId) : id(itemId) {}
    int id = 0;
    bf::ActiveSlot mActiveSlot;
};

using Items = bf::ActiveList<Item>;

std::vector<int> Ids() {
    std::vector<int> ids;
    for (Item* item : Items::Items())
        ids.push_back(item->id);
    return ids;
}

// Removing leaves a hole closed at the next read; the list keeps enabling order throughout.
TEST(ActiveList, KeepsEnablingOrderThroughRemovesAndReadds) {
    Item a{1}, b{2}, c{3}, d{4};
    for (Item* item : {&a, &b, &c, &d})
        Items::Add(item);
    Items::Add(&b); // already in: stays where it is
    Items::Remove(&b);
    Items::Remove(&b); // already out
    Items::Remove(&d);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
    Items::Add(&b);
    Items::Add(&d);
    Items::Remove(&a);
    EXPECT_EQ(Ids(), (std::vector<int>{3, 2, 4}));
    Items::Remove(&c);
    Items::Add(&a);
    Items::Remove(&d);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 1}));
    for (Item* item : {&a, &b})
        Items::Remove(item);
    EXPECT_TRUE(Items::Items().empty());
}

// A copy of a listed item (a cloned component) is not in the list until it is added itself,
// and removing it leaves the original listed.
TEST(ActiveList, CopyOfListedItemStartsUnlisted) {
    Item a{1};
    Items::Add(&a);
    Item copy = a;
    copy.id = 2;
    Items::Remove(&copy);
    EXPECT_EQ(Ids(), (std::vector<int>{1}));
    Items::Add(&copy);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
    copy = a; // assigning keeps the target's own place
    Items::Remove(&a);
    EXPECT_EQ(Ids(), (std::vector<int>{1}));
    Items::Remove(&copy);
    EXPECT_TRUE(Items::Items().empty());
}

} // namespace
