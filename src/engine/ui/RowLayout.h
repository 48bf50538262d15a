#pragma once

#include "engine/core/Behaviour.h"

namespace bf {

/// Lays the active children of its object out side by side, `spacing` apart, the row centred
/// on the object, every frame after the updates: showing or hiding one re-centres the others.
/// Each child keeps its size and height; only its horizontal place is written.
class RowLayout : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Units between two neighbours.
    float spacing = 0.0f;

    void OnEnable() override;
    void LateUpdate() override;
    /// Places the children now.
    void Apply();
};

} // namespace bf
