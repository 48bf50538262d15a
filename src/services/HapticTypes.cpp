#include "services/HapticTypes.h"

#include "engine/platform/Rumble.h"

namespace bf {

void Haptics::Play(HapticTypes type) {
    // Each effect differs in motor, strength and length so that they can be told apart by feel.
    switch (type) {
    case HapticTypes::LightImpact:
        Rumble::Play({0.0f, 0.35f, 25});
        break;
    case HapticTypes::MediumImpact:
        Rumble::Play({0.35f, 0.65f, 45});
        break;
    case HapticTypes::HeavyImpact:
        Rumble::Play({1.0f, 1.0f, 80});
        break;
    case HapticTypes::Warning:
        Rumble::Play({0.8f, 0.0f, 300});
        break;
    }
}

} // namespace bf
