#include "engine/ui/OrientedScale.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace bf {

void OrientedScale::Awake() {
    mBox = GetComponent<RectTransform>();
    if (mBox)
        mBaseSizeDelta = mBox->sizeDelta();
    Apply();
}

void OrientedScale::Update() { Apply(); }

void OrientedScale::Apply() {
    RectTransform* box = mBox.get();
    if (box == nullptr)
        return;
    glm::vec2 screen = Canvas::ScreenSize();
    glm::vec2 span = glm::vec2(box->rect().size()) - box->sizeDelta();
    // Nothing to do until the screen or the parent changes (every frame asks).
    if (screen == mScreen && span == mSpan && mShare == mAppliedShare)
        return;
    Canvas* canvas = box->canvas();
    if (canvas == nullptr)
        return;
    mScreen = screen;
    mSpan = span;
    mAppliedShare = mShare;
    float own = canvas->scaleFactor();
    glm::vec2 ref = glm::max(canvas->referenceResolution, glm::vec2(1.0f));
    glm::vec2 turned = (screen.x > screen.y) == (ref.x > ref.y) ? ref : glm::vec2(ref.y, ref.x);
    float oriented = std::min(screen.x / turned.x, screen.y / turned.y) * mShare;
    float factor = own > 0.0f ? std::max(1.0f, oriented / own) : 1.0f;
    // Along a stretched axis the box keeps the part of its parent it covered (the anchors'
    // span plus the base size delta, in parent units), so its own units grow by the factor;
    // along a fixed one (a counter in a corner) it keeps its size and grows about its pivot.
    glm::vec2 sizeDelta = mBaseSizeDelta;
    for (int axis = 0; axis < 2; ++axis)
        if (box->anchorMax()[axis] != box->anchorMin()[axis])
            sizeDelta[axis] = (span[axis] + mBaseSizeDelta[axis]) / factor - span[axis];
    if (glm::any(glm::greaterThan(glm::abs(box->sizeDelta() - sizeDelta), glm::vec2(1e-3f))))
        box->SetSizeDelta(sizeDelta);
    if (transform().localScale() != glm::vec3(factor, factor, 1.0f))
        transform().SetLocalScale(glm::vec3(factor, factor, 1.0f));
    mFactor = factor;
}

void OrientedScale::RegisterType() {
    TypeRegistry::Register<OrientedScale>("OrientedScale").Field("mShare", &OrientedScale::mShare);
}

} // namespace bf
