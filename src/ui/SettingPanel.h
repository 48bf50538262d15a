#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Sprites.h"

#include <glm/glm.hpp>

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
    /// The music switch, drawn with the same two sprites.
    Ref<Image> mMusicImage;
    /// The comfort switches, drawn with the same two sprites.
    Ref<Image> mReducedMotionImage;
    Ref<Image> mColourSafeImage;
    Ref<Image> mLeftHandedImage;
    /// The text size button's label ("100 %" or "125 %").
    Ref<Text> mTextSizeText;
    /// The colours of a switch that is on and of one that is off: a bright green and a dim
    /// grey, so the state reads by colour and brightness as well as by the glyph. The
    /// colour-safe palette makes the on colour a bright blue.
    glm::vec4 mSwitchColor{0.247f, 0.702f, 0.353f, 1.0f};
    glm::vec4 mSwitchOffColor{0.36f, 0.38f, 0.45f, 1.0f};
    static constexpr glm::vec4 cSafeOnColor{0.337f, 0.706f, 0.914f, 1.0f};
    static constexpr glm::vec4 cSafeOffColor{0.36f, 0.38f, 0.45f, 1.0f};

    void OnEnable() override;

    /// Shows the panel and offers an interstitial.
    void ShowPanel();
    /// Hides the panel.
    void ShotPanel();
    /// Gives the switch images the look of their state.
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
    void ShowSwitch(Image& image, bool on) const;
};

} // namespace bf
