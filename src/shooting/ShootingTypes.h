#pragma once

namespace bf {

/// Registers the shooting behaviours and their scene fields with the TypeRegistry, the names
/// of their enumerations, their execution order and the preview line materials
/// ("TrajectoryDots", "LaserBeam") and impact effect tints ("EffectSingle", "EffectFour",
/// "EffectPierce", "EffectLaser") with the AssetLibrary.
void RegisterShootingTypes();

} // namespace bf
