#pragma once

#include <functional>

namespace bf {

class GameObject;
class Graphic;

/// Walks the UI in drawing order: canvases by sorting order, each depth first in sibling order.
class UiTraversal {
public:
    /// Calls `visit` on every active, enabled graphic.
    static void VisitGraphics(const std::function<void(Graphic&)>& visit);
    /// Calls `visit` on every object active in the hierarchy of a canvas.
    static void VisitObjects(const std::function<void(GameObject&)>& visit);
};

} // namespace bf
