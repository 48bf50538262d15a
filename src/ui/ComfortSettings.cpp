#include "ui/ComfortSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/render/CameraShake.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/MirrorLayout.h"
#include "engine/ui/Text.h"
#include "structure/BlockPalette.h"

#include <exception>

namespace bf {
namespace {

bool Stored(const char* key) { return Preferences::GetInt(key, 0) != 0; }

void Store(const char* key, int value) {
    // A preference that cannot be written still applies for this run.
    try {
        Preferences::SetInt(key, value);
    } catch (const std::exception& error) {
        Log::Warning(std::string("comfort setting ") + key + " was not stored: " + error.what());
    }
}

int ValidTextSize(int percent) { return percent == ComfortSettings::cLargeText ? percent : ComfortSettings::cNormalText; }

} // namespace

void ComfortSettings::Awake() { Load(); }

void ComfortSettings::Load() {
    CameraShake::sReducedMotion = Stored(cReducedMotionKey);
    BlockPalette::SetColourSafe(Stored(cColourSafeKey));
    MirrorLayout::SetMirrored(Stored(cLeftHandedKey));
    Text::sSizeScale = static_cast<float>(ValidTextSize(Preferences::GetInt(cTextSizeKey, cNormalText))) / 100.0f;
}

bool ComfortSettings::reducedMotion() { return CameraShake::sReducedMotion; }
bool ComfortSettings::colourSafe() { return BlockPalette::colourSafe(); }
bool ComfortSettings::leftHanded() { return MirrorLayout::mirrored(); }
int ComfortSettings::textSize() { return Text::sSizeScale > 1.0f ? cLargeText : cNormalText; }

void ComfortSettings::SetReducedMotion(bool on) {
    Store(cReducedMotionKey, on ? 1 : 0);
    CameraShake::sReducedMotion = on;
}

void ComfortSettings::SetColourSafe(bool on) {
    Store(cColourSafeKey, on ? 1 : 0);
    BlockPalette::SetColourSafe(on);
}

void ComfortSettings::SetLeftHanded(bool on) {
    Store(cLeftHandedKey, on ? 1 : 0);
    MirrorLayout::SetMirrored(on);
}

void ComfortSettings::SetTextSize(int percent) {
    percent = ValidTextSize(percent);
    Store(cTextSizeKey, percent);
    Text::sSizeScale = static_cast<float>(percent) / 100.0f;
}

void ComfortSettings::RegisterType() { TypeRegistry::Register<ComfortSettings>("ComfortSettings"); }

} // namespace bf
