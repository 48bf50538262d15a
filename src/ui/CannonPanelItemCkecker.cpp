#include "ui/CannonPanelItemCkecker.h"

#include "data/Account.h"
#include "data/DataManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "ui/CannonPanelItem.h"

namespace bf {

void CannonPanelItemCkecker::UpdateCheck() {
    if (mIsCheck)
        UpdateCheckLevel();
}

void CannonPanelItemCkecker::UpdateCheckLevel() {
    if (mIsLevelLimit && DataManager::mInstance != nullptr) {
        int unlockCount = Account::Int("Account.UnLockCount", 0);
        // The image clamps the fill to 0..1.
        float fill = static_cast<float>(mUnLockLevel - unlockCount + 1) / static_cast<float>(mUnLockLevel);
        mCannonItem->mMaskImage->SetFillAmount(fill);
    }
    if (mIsMoneyLimit)
        mCannonItem->mMaskImage->SetFillAmount(0.0f);
}

void CannonPanelItemCkecker::RegisterType() {
    TypeRegistry::Register<CannonPanelItemCkecker>("CannonPanelItemCkecker")
        .Field("mIsCheck", &CannonPanelItemCkecker::mIsCheck)
        .Field("mCannonItem", &CannonPanelItemCkecker::mCannonItem)
        .Field("mIsLevelLimit", &CannonPanelItemCkecker::mIsLevelLimit)
        .Field("mUnLockLevel", &CannonPanelItemCkecker::mUnLockLevel)
        .Field("mIsMoneyLimit", &CannonPanelItemCkecker::mIsMoneyLimit)
        .Field("mUnLockMoney", &CannonPanelItemCkecker::mUnLockMoney);
}

} // namespace bf
