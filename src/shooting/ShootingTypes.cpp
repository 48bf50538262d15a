#include "shooting/ShootingTypes.h"

#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/EnumNames.h"
#include "shooting/Canon.h"
#include "shooting/DrawShpere.h"
#include "shooting/LandingMark.h"
#include "shooting/PlayerCannon.h"
#include "shooting/PlayerControl.h"
#include "shooting/ProjectileThrow.h"
#include "shooting/RotateObject.h"
#include "shooting/RotateSelf.h"
#include "shooting/RotateSelf2.h"
#include "shooting/ShotRecorder.h"
#include "shooting/ShotReplay.h"
#include "shooting/TakeScreenShot.h"
#include "shooting/TakeTransparentScreenShot.h"
#include "shooting/TouchControl.h"
#include "shooting/TouchManager.h"

#include <utility>

namespace bf {
namespace {

void RegisterLineMaterials() {
    // The arc and the straight preview of the burst and piercing shots: round dots a fixed
    // world distance apart, faded by the line's own gradient. Seen from behind the cannon the
    // path runs away from the eye, and dots that shrink and crowd with distance still show
    // its depth where a dashed ribbon folds into one vertical stroke; the stretch behind a
    // wall shows faintly through it.
    auto dots = Material::Create("TrajectoryDots", SpriteId::Circle, BlendMode::Alpha);
    dots->dotSpacing = 0.55f;
    dots->hiddenAlpha = 0.4f;
    AssetLibrary::Register<Material>("TrajectoryDots", dots);
    // The laser's straight preview: a solid, bright beam.
    auto beam = Material::Create("LaserBeam", SpriteId::White, BlendMode::Additive);
    beam->color = glm::vec4(1.0f, 0.35f, 0.3f, 1.0f);
    AssetLibrary::Register<Material>("LaserBeam", beam);
}

// Tints of the four impact effects, so each kind's blast reads at a glance.
void RegisterEffectMaterials() {
    const std::pair<const char*, glm::vec4> effects[] = {
        {"EffectSingle", {1.0f, 0.62f, 0.25f, 1.0f}},
        {"EffectFour", {1.0f, 0.88f, 0.35f, 1.0f}},
        {"EffectPierce", {0.72f, 0.5f, 1.0f, 1.0f}},
        {"EffectLaser", {1.0f, 0.3f, 0.25f, 1.0f}},
    };
    for (const auto& [id, color] : effects) {
        auto material = Material::Create(id, SpriteId::Dot, BlendMode::Additive);
        material->color = color;
        AssetLibrary::Register<Material>(id, material);
    }
}

void RegisterKeyNames() {
    if (!EnumNames<Key>::Get().empty())
        return;
    EnumNames<Key>::Set({{"Escape", Key::Escape}, {"Space", Key::Space}, {"Return", Key::Return}, {"F1", Key::F1},
                         {"F2", Key::F2},         {"F3", Key::F3},       {"F4", Key::F4},         {"F5", Key::F5},
                         {"F6", Key::F6},         {"F7", Key::F7},       {"F8", Key::F8},         {"F9", Key::F9},
                         {"F10", Key::F10},       {"F11", Key::F11},     {"F12", Key::F12},       {"Unknown", Key::Unknown}});
}

} // namespace

void RegisterShootingTypes() {
    RegisterKeyNames();
    RegisterLineMaterials();
    RegisterEffectMaterials();

    TouchControl::RegisterType();
    TouchManager::RegisterType();
    ProjectileThrow::RegisterType();
    PlayerControl::RegisterType();
    PlayerCannon::RegisterType();
    Canon::RegisterType();
    RotateObject::RegisterType();
    RotateSelf::RegisterType();
    RotateSelf2::RegisterType();
    DrawShpere::RegisterType();
    LandingMark::RegisterType();
    TakeScreenShot::RegisterType();
    TakeTransparentScreenShot::RegisterType();
    ShotRecorder::RegisterType();
    ShotReplay::RegisterType();
}

} // namespace bf
