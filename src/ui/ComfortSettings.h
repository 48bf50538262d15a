#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace bf {

/// The player's comfort choices, kept in the preference store: reduced motion (no camera
/// shake, no blast flash), colour-safe blocks, a left-handed HUD and a larger text. It reads
/// them back when the main UI starts and hands each to the part of the game that uses it.
class ComfortSettings : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Preference keys.
    static constexpr const char* cReducedMotionKey = "Comfort.ReducedMotion";
    static constexpr const char* cColourSafeKey = "Comfort.ColourSafe";
    static constexpr const char* cLeftHandedKey = "Comfort.LeftHanded";
    static constexpr const char* cTextSizeKey = "Comfort.TextSize";
    /// The text sizes offered, in per cent.
    static constexpr int cNormalText = 100;
    static constexpr int cLargeText = 125;

    /// Reads the stored choices and applies them.
    void Awake() override;
    static void Load();

    static bool reducedMotion();
    static bool colourSafe();
    static bool leftHanded();
    /// 100 or 125.
    static int textSize();

    /// Each setter stores the choice at once and applies it.
    static void SetReducedMotion(bool on);
    static void SetColourSafe(bool on);
    static void SetLeftHanded(bool on);
    /// Anything but 125 is taken as 100.
    static void SetTextSize(int percent);
};

} // namespace bf
