#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <array>
#include <string>

namespace bf {

class Canvas;
class GameObject;

/// The layout box of a UI object. It drives the local position of its object's transform:
/// the pivot sits at `anchoredPosition` from the anchor point (the anchors' box in the
/// parent's rect, taken at the pivot). Its size is the anchors' span of the parent plus
/// `sizeDelta`. Moving the transform directly (for example to a screen position) moves
/// `anchoredPosition` with it. Units are the parent's local units (reference units under a
/// canvas); world positions under a screen-space canvas are screen pixels, bottom left.
class RectTransform : public Component {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// A box in local units.
    struct Rect {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 size() const { return max - min; }
        glm::vec2 center() const { return (min + max) * 0.5f; }
        bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    };

    /// Makes a UI object with a RectTransform under `parent` (keeping local values).
    static GameObject* CreateObject(const std::string& name, Transform* parent);

    glm::vec2 anchorMin() const { return mAnchorMin; }
    glm::vec2 anchorMax() const { return mAnchorMax; }
    glm::vec2 pivot() const { return mPivot; }
    glm::vec2 anchoredPosition() const;
    glm::vec2 sizeDelta() const { return mSizeDelta; }
    void SetAnchorMin(const glm::vec2& v);
    void SetAnchorMax(const glm::vec2& v);
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    void SetPivot(const glm::vec2& v);
    void SetAnchoredPosition(const glm::vec2& v);
    void SetSizeDelta(const glm::vec2& v);
    /// Sets anchors, pivot, position and size at once.
    void Set(const glm::vec2& anchorMin, const glm::vec2& anchorMax, const glm::vec2& pivot,
             const glm::vec2& anchoredPosition, const glm::vec2& sizeDelta);

    /// The box in the object's local units, relative to the pivot.
    Rect rect() const;
    /// Corners in world space (screen pixels under a screen-space canvas): bottom left,
    /// top left, top right, bottom right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    /// True when the screen point lies inside the world corners (rotation and scale included).
    bool ContainsScreenPoint(const glm::vec2& screen) const;
    /// The same for the rect with its edges moved in by `padding` (left, bottom, right, top).
    bool ContainsScreenPoint(const glm::vec2& screen, const glm::vec4& padding) const;
    /// The canvas this box belongs to (nearest up the hierarchy), or null.
    Canvas* canvas() const;

    /// Writes the local position of the transform from the layout (the UI pass calls it).
    void ApplyLayout();

private:
    void SyncFromTransform() const;
    glm::vec2 ParentSize() const;

    glm::vec2 mAnchorMin{0.5f};
    glm::vec2 mAnchorMax{0.5f};
    glm::vec2 mPivot{0.5f};
    mutable glm::vec2 mAnchoredPosition{0.0f};
    glm::vec2 mSizeDelta{100.0f};
    mutable glm::vec2 mWrittenLocal{0.0f};
    mutable bool mWritten = false;
};

} // namespace bf
