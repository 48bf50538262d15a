#include "engine/ui/MirrorLayout.h"

#include "engine/core/ActiveList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace bf {

bool MirrorLayout::sMirrored = false;

namespace {
// Mirroring is its own inverse: applied twice, a rect is back where it was.
void Flip(RectTransform& rect) {
    glm::vec2 min = rect.anchorMin(), max = rect.anchorMax(), pivot = rect.pivot(), position = rect.anchoredPosition();
    rect.Set({1.0f - max.x, min.y}, {1.0f - min.x, max.y}, {1.0f - pivot.x, pivot.y}, {-position.x, position.y}, rect.sizeDelta());
}
} // namespace

void MirrorLayout::SetMirrored(bool mirrored) {
    sMirrored = mirrored;
    for (MirrorLayout* layout : ActiveList<MirrorLayout>::Items())
        layout->Apply();
}

MirrorLayout::~MirrorLayout() { ActiveList<MirrorLayout>::Remove(this); }

void MirrorLayout::OnEnable() {
    ActiveList<MirrorLayout>::Add(this);
    Apply();
}

void MirrorLayout::OnDisable() { ActiveList<MirrorLayout>::Remove(this); }

void MirrorLayout::Update() { Apply(); }

void MirrorLayout::Apply() {
    std::erase_if(mFlipped, [](const Ref<RectTransform>& rect) { return !rect; });
    if (mMirrorSelf)
        if (auto* own = GetComponent<RectTransform>())
            Bring(*own);
    for (Transform* child : transform().children())
        if (auto* rect = child->gameObject().GetComponent<RectTransform>())
            Bring(*rect);
}

void MirrorLayout::Bring(RectTransform& rect) {
    auto it = std::find_if(mFlipped.begin(), mFlipped.end(), [&](const Ref<RectTransform>& r) { return r.get() == &rect; });
    bool flipped = it != mFlipped.end();
    if (flipped == sMirrored)
        return;
    Flip(rect);
    if (flipped)
        mFlipped.erase(it);
    else
        mFlipped.emplace_back(&rect);
}

void MirrorLayout::RegisterType() {
    TypeRegistry::Register<MirrorLayout>("MirrorLayout").Field("mMirrorSelf", &MirrorLayout::mMirrorSelf);
}

} // namespace bf
