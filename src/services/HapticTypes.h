#pragma once

namespace bf {

/// The haptic effects the game asks for.
enum class HapticTypes { LightImpact, MediumImpact, HeavyImpact, Warning };

/// The haptics package: plays one effect through the device's rumble.
class Haptics {
public:
    /// Plays the effect now; nothing comes back.
    static void Play(HapticTypes type);
};

} // namespace bf
