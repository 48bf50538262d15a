#pragma once

#include "engine/core/ActiveList.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace bf {

class RectTransform;

/// How a canvas scales on a screen whose shape differs from its reference size.
enum class ScreenMatchMode {
    MatchWidthOrHeight, ///< the width and height ratios blended by `matchWidthOrHeight`
    Expand,             ///< the smaller ratio: the whole reference size stays on the screen
    ShortSide,          ///< the screen's short side over the reference's: the same share of it in either orientation
};

/// The root of a screen-space UI. Its rect covers the screen and its scale turns reference
/// units into screen pixels: scale = screenW/refW when `matchWidthOrHeight` is 0 (match the
/// width, the default for a portrait game), screenH/refH when 1, blended logarithmically
/// between; the smaller of the two with `ScreenMatchMode::Expand`; the short sides' ratio
/// with `ScreenMatchMode::ShortSide`. Children are laid out in
/// reference units; their world positions are screen pixels.
class Canvas : public Component {
public:
    /// Its place in `ActiveList<Canvas>`.
    ActiveSlot mActiveSlot;
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    ~Canvas() override;

    /// The size the UI is designed for.
    glm::vec2 referenceResolution{720.0f, 1280.0f};
    /// How the scale follows the screen's shape.
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0: match the width, 1: match the height (with `MatchWidthOrHeight`).
    float matchWidthOrHeight = 0.0f;
    /// Canvases with a higher order draw later and are hit first.
    int sortingOrder = 0;

    /// Reference units to pixels for the current screen.
    float scaleFactor() const;
    /// The screen size in pixels (`Input::screenSize`, 540x960 when nothing has set it).
    static glm::vec2 ScreenSize();
    /// Puts the canvas over the screen at the current size (the renderer and the event system call it).
    void UpdateLayout();
    RectTransform& rectTransform();

    /// Active and enabled canvases, in drawing order (by sorting order, then enabling order).
    static std::vector<Canvas*> AllSorted();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace bf
