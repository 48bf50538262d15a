#include "ui/LevelMapCell.h"

#include "engine/core/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace bf {

void LevelMapCell::Show(int level, State state, int stars) {
    mLevel = level;
    mState = state;
    mStars = state == State::Locked ? 0 : stars;
    const bool locked = state == State::Locked;
    if (mBackground)
        mBackground->color = locked ? mLockedColor : state == State::Current ? mCurrentColor : mReachedColor;
    if (mNumberText) {
        mNumberText->SetText(std::to_string(level));
        mNumberText->gameObject().SetActive(!locked);
    }
    if (mLockIcon)
        mLockIcon->SetActive(locked);
    if (mStarRow)
        mStarRow->SetActive(!locked);
    for (size_t i = 0; i < mStarImages.size(); ++i)
        if (Image* star = mStarImages[i].get())
            star->color = static_cast<int>(i) < mStars ? mStarLitColor : mStarDimColor;
}

void LevelMapCell::RegisterType() {
    TypeRegistry::Register<LevelMapCell>("LevelMapCell")
        .Field("mBackground", &LevelMapCell::mBackground)
        .Field("mNumberText", &LevelMapCell::mNumberText)
        .Field("mLockIcon", &LevelMapCell::mLockIcon)
        .Field("mStarRow", &LevelMapCell::mStarRow)
        .Field("mStarImages", &LevelMapCell::mStarImages)
        .Field("mReachedColor", &LevelMapCell::mReachedColor)
        .Field("mCurrentColor", &LevelMapCell::mCurrentColor)
        .Field("mLockedColor", &LevelMapCell::mLockedColor)
        .Field("mStarLitColor", &LevelMapCell::mStarLitColor)
        .Field("mStarDimColor", &LevelMapCell::mStarDimColor);
}

} // namespace bf
