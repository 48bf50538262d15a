/*
 * Polls the ad manager each frame and applies one of two looks, so a button follows a video
 * becoming ready or being used up without any event.
 */
#include "services/AdsButton.h"

#include "engine/scene/TypeRegistry.h"
#include "services/AdManager.h"

namespace bf {

void AdsButton::Update() {
    bool ready = AdManager::mInstance != nullptr && AdManager::mInstance->HaveRewardVideo();
    if (mImage)
        mImage->sprite = ready ? mHasAdsSprite : mNoAdsSprite;
    // Both tints default to the same grey, so the scene must set them for a visible difference.
    // Empty entries in either list are skipped.
    const glm::vec4& tint = ready ? mLightColor : mDarkColor;
    for (const Ref<Image>& image : mImageColor)
        if (image)
            image->color = tint;
    for (const Ref<Text>& text : mTextColor)
        if (text)
            text->color = tint;
}

void AdsButton::RegisterType() {
    TypeRegistry::Register<AdsButton>("AdsButton")
        .Field("mImage", &AdsButton::mImage)
        .Field("mHasAdsSprite", &AdsButton::mHasAdsSprite)
        .Field("mNoAdsSprite", &AdsButton::mNoAdsSprite)
        .Field("mImageColor", &AdsButton::mImageColor)
        .Field("mTextColor", &AdsButton::mTextColor)
        .Field("mLightColor", &AdsButton::mLightColor)
        .Field("mDarkColor", &AdsButton::mDarkColor);
}

} // namespace bf
