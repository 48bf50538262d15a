#include "engine/core/ActiveList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Item {
    int id = 0;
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

} // namespace
