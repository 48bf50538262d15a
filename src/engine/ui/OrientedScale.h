#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace bf {


/// Keeps a portrait layout (a HUD) at a usable size on a landscape screen. On a box stretched
/// over its parent under a canvas, it scales the box's contents to `mShare` of what the canvas
/// would give with its reference size turned to the screen's orientation (on a 16:9 landscape
/// screen, the scale of the same screen held upright), never below the canvas's own scale. A box
/// stretched over its parent still covers the same part of it; a box of fixed size grows about
/// its pivot. Upright screens are left as they are.
class OrientedScale : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Share of the upright scale the contents keep on a turned screen: less than all of it
    /// leaves the wider view's middle to the game.
    float mShare = 0.8f;

    /// The contents' scale over the canvas's own (1 on an upright screen).
    float factor() const { return mFactor; }

    void Awake() override;
    void Update() override;
    /// Brings the box to the current screen.
    void Apply();

private:
    glm::vec2 mBaseSizeDelta{0.0f};
    float mFactor = 1.0f;
    Ref<RectTransform> mBox;
    glm::vec2 mScreen{0.0f}; // what the box was last brought to
    glm::vec2 mSpan{-1.0f};
    float mAppliedShare = 0.0f;
};

} // namespace bf
