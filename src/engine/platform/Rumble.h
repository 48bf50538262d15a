#pragma once

#include <cstdint>
#include <functional>

namespace bf {

/// One vibration pulse: the strengths of the low- and high-frequency motors (0..1) and its length.
struct RumblePulse {
    float lowFrequency = 0.0f;  ///< 0..1, the heavy motor
    float highFrequency = 0.0f; ///< 0..1, the light motor
    uint32_t durationMs = 0;    ///< milliseconds
};

/// Vibration through SDL: every connected game controller's rumble, on Android the device
/// vibrator through SDL's haptics, in the browser the phone's through the page. Call it on the
/// main thread.
class Rumble {
public:
    /// Plays a pulse now; a pulse still running is replaced. Nothing happens without a device.
    static void Play(const RumblePulse& pulse);
    /// Replaces the devices by `sink` (tests, tools); null restores the devices.
    static void SetSink(std::function<void(const RumblePulse&)> sink);
    /// Pulses played since start (with or without a device).
    static int playedCount();
};

} // namespace bf
