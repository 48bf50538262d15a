#pragma once

#include "engine/core/Behaviour.h"

#include <cstdint>
#include <string>

namespace bf {

class GameObject;
struct LevelDescription;
struct SceneryLook;

/// A level's setting made visible: the renderer's sky, light and fog, and one mesh with the
/// ground and the horizon round the structure. The scene's own `Ground` keeps its collider but
/// is no longer drawn. When the scenery goes, the renderer gets its default look back, unless
/// a newer level's scenery has taken over.
class Scenery : public Behaviour {
public:
    /// Names the class in the type registry.
    static void RegisterType();

    /// The scenery of the last level dressed; null when none.
    static Scenery* mInstance;

    /// Dresses the scene of `structure` in the setting of `level` round the structure. A setting
    /// with no look logs an error and takes the default look.
    static Scenery& Dress(GameObject& structure, const LevelDescription& level);

    Scenery();
    ~Scenery() override;

    /// The look shown.
    const SceneryLook& look() const { return *mLook; }

    void OnDestroy() override;

private:
    void Show(const SceneryLook& look, uint32_t seed);
    void ApplyToRenderer() const;

    const SceneryLook* mLook = nullptr;
};

} // namespace bf
