#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

#include <glm/glm.hpp>

namespace bf {

/// A debug marker: a see-through sphere at its object, shown only in the debug view (the F3
/// overlay, or `sShowGizmos`); the running game never shows it otherwise.
class DrawShpere : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Shows every marker regardless of the overlay.
    static bool sShowGizmos;

    /// Colour of the marker.
    glm::vec4 mColor{1.0f, 0.0f, 0.0f, 1.0f};
    /// World units.
    float mRadius = 0.5f;

    /// True while the debug view is on.
    static bool DebugViewOn();
    /// The marker object while it is shown, or null.
    GameObject* gizmo() const { return mGizmo.get(); }

    void LateUpdate() override;
    void OnDisable() override;

private:
    Ref<GameObject> mGizmo;
};

} // namespace bf
