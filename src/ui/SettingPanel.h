#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprites.h"

namespace bf {

class Image;

/// The settings panel: sound, music and vibration switches.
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
};

} // namespace bf
