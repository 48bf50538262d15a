/*
 * Walks the canvases in the order Canvas::AllSorted gives and hands each active object, parent
 * before children, to a callback. VisitGraphics filters on top of VisitObjects, so both share one
 * order and skip the same subtrees.
 */
#include "engine/ui/UiTraversal.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace bf {

namespace {
// `root` lets the starting canvas pass the nested-canvas test, which would otherwise reject it
// too.
void Visit(GameObject& object, const std::function<void(GameObject&)>& visit, bool root) {
    // A canvas inside another draws on its own turn.
    if (!object.activeInHierarchy() || (!root && object.GetComponent<Canvas>() != nullptr))
        return;
    visit(object);
    for (Transform* child : object.transform().children())
        Visit(child->gameObject(), visit, false);
}
} // namespace

void UiTraversal::VisitObjects(const std::function<void(GameObject&)>& visit) {
    for (Canvas* canvas : Canvas::AllSorted())
        Visit(canvas->gameObject(), visit, true);
}

void UiTraversal::VisitGraphics(const std::function<void(Graphic&)>& visit) {
    VisitObjects([&](GameObject& object) {
        for (const auto& c : object.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g != nullptr && g->enabled() && !g->IsDestroyPending())
                visit(*g);
    });
}

} // namespace bf
