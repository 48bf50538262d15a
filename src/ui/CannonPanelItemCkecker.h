#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace bf {

class CannonPanelItem;

/// The unlock rule of one cannon of the collection: a level that must have been got past
/// (then claimed by video), or a price in coins.
class CannonPanelItemCkecker : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Enables `UpdateCheck`.
    bool mIsCheck = false;
    /// The entry this rule belongs to.
    Ref<CannonPanelItem> mCannonItem;
    /// Level rule.
    bool mIsLevelLimit = false;
    /// The level that must have been got past (reached when it is below the current level).
    int mUnLockLevel = 10;
    /// Coin rule.
    bool mIsMoneyLimit = false;
    /// Price in coins.
    int mUnLockMoney = 150;

    /// Runs `UpdateCheckLevel` when `mIsCheck` is set.
    virtual void UpdateCheck();
    /// Sets the fill of the entry's mask from the level rule (0 for the coin rule).
    void UpdateCheckLevel();

    /// True for a level cannon: the level rule without the coin rule.
    bool IsLevelCannon() const { return mIsLevelLimit && !mIsMoneyLimit; }
};

} // namespace bf
