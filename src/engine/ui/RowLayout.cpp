#include "engine/ui/RowLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace bf {

void RowLayout::OnEnable() { Apply(); }

void RowLayout::LateUpdate() { Apply(); }

void RowLayout::Apply() {
    std::vector<RectTransform*> row;
    float width = 0.0f;
    for (Transform* child : transform().children()) {
        auto* rect = child->gameObject().GetComponent<RectTransform>();
        if (rect == nullptr || !child->gameObject().activeSelf())
            continue;
        width += rect->rect().size().x + (row.empty() ? 0.0f : spacing);
        row.push_back(rect);
    }
    float left = -0.5f * width;
    for (RectTransform* rect : row) {
        float size = rect->rect().size().x;
        // Positions are taken from each child's anchor, so the children anchor on the middle.
        rect->SetAnchoredPosition({left + rect->pivot().x * size, rect->anchoredPosition().y});
        left += size + spacing;
    }
}

void RowLayout::RegisterType() { TypeRegistry::Register<RowLayout>("RowLayout").Field("spacing", &RowLayout::spacing); }

} // namespace bf
