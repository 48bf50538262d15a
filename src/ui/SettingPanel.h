#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprites.h"

namespace bf {

class Image;
class Text;

/// The settings panel: sound, music and vibration switches, and the comfort switches
/// (reduced motion, colour-safe palette, left-handed layout, text size).
class SettingPanel : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Look of a switch that is on.
    SpriteId mSoundOnSprite = SpriteId::Check;
    /// Look of a switch that is off.
    SpriteId mSoundOffSprite = SpriteId::Cross;
    /// The sound switch.
    Ref<Image> mSoundImage;
    /// The vibration switch.
    Ref<Image> mHapticImage;
    /// The comfort switches, drawn with the same two sprites.
    Ref<Image> mReducedMotionImage;
    Ref<Image> mColourSafeImage;
    Ref<Image> mLeftHandedImage;
    /// The text size button's label ("100 %" or "125 %").
    Ref<Text> mTextSizeText;

    void OnEnable() override;

    /// Shows the panel and offers an interstitial.
    void ShowPanel();
    /// Hides the panel.
    void ShotPanel();
    /// Gives the two switch images the look of their state.
    void UpdateSetting();
    void OnClickSound();
    void OnClickMusic();
    void OnClickHaptic();
    void OnClickReducedMotion();
    void OnClickColourSafe();
    void OnClickLeftHanded();
    /// Switches the text between 100 % and 125 %.
    void OnClickTextSize();

private:
    void UpdateComfort();
};

} // namespace bf
