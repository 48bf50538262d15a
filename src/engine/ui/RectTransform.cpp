#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"

#include <functional>
#include <vector>

namespace bf {

GameObject* RectTransform::CreateObject(const std::string& name, Transform* parent) {
    GameObject* object = GameObject::Create(name, parent != nullptr ? parent->gameObject().scene() : nullptr);
    if (parent != nullptr)
        object->transform().SetParent(parent, false);
    object->AddComponent<RectTransform>()->ApplyLayout();
    return object;
}

namespace {
RectTransform* ParentRect(const Transform& t) {
    Transform* parent = t.parent();
    return parent != nullptr ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Lays out a box and everything under it, since stretched children follow their parent's size.
void ApplyTree(RectTransform& rt) {
    rt.ApplyLayout();
    for (Transform* child : rt.transform().children())
        if (auto* c = child->gameObject().GetComponent<RectTransform>())
            ApplyTree(*c);
}
} // namespace

glm::vec2 RectTransform::ParentSize() const {
    RectTransform* parent = ParentRect(transform());
    return parent != nullptr ? parent->rect().size() : glm::vec2(0.0f);
}

RectTransform::Rect RectTransform::rect() const {
    glm::vec2 size = ParentSize() * (mAnchorMax - mAnchorMin) + mSizeDelta;
    Rect r;
    r.min = -mPivot * size;
    r.max = r.min + size;
    return r;
}

void RectTransform::SyncFromTransform() const {
    RectTransform* parent = ParentRect(transform());
    if (!mWritten || parent == nullptr)
        return;
    glm::vec2 local(transform().localPosition());
    if (local == mWrittenLocal)
        return;
    // Someone moved the transform itself: the layout follows.
    Rect pr = parent->rect();
    glm::vec2 anchorPoint = pr.min + pr.size() * (mAnchorMin + (mAnchorMax - mAnchorMin) * mPivot);
    mAnchoredPosition = local - anchorPoint;
    mWrittenLocal = local;
}

glm::vec2 RectTransform::anchoredPosition() const {
    SyncFromTransform();
    return mAnchoredPosition;
}

void RectTransform::ApplyLayout() {
    SyncFromTransform();
    RectTransform* parent = ParentRect(transform());
    if (parent == nullptr)
        return; // a canvas (or a loose box): its own transform is authoritative
    Rect pr = parent->rect();
    glm::vec2 anchorPoint = pr.min + pr.size() * (mAnchorMin + (mAnchorMax - mAnchorMin) * mPivot);
    glm::vec2 local = anchorPoint + mAnchoredPosition;
    glm::vec3 current = transform().localPosition();
    if (glm::vec2(current) != local)
        transform().SetLocalPosition(glm::vec3(local, current.z));
    mWrittenLocal = local;
    mWritten = true;
}

void RectTransform::SetAnchorMin(const glm::vec2& v) {
    SyncFromTransform();
    mAnchorMin = v;
    ApplyTree(*this);
}

void RectTransform::SetAnchorMax(const glm::vec2& v) {
    SyncFromTransform();
    mAnchorMax = v;
    ApplyTree(*this);
}

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    SyncFromTransform();
    mAnchorMin = min;
    mAnchorMax = max;
    ApplyTree(*this);
}

void RectTransform::SetPivot(const glm::vec2& v) {
    SyncFromTransform();
    mPivot = v;
    ApplyTree(*this);
}

void RectTransform::SetAnchoredPosition(const glm::vec2& v) {
    SyncFromTransform();
    mAnchoredPosition = v;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(const glm::vec2& v) {
    SyncFromTransform();
    mSizeDelta = v;
    ApplyTree(*this);
}

void RectTransform::Set(const glm::vec2& anchorMin, const glm::vec2& anchorMax, const glm::vec2& pivot,
                        const glm::vec2& anchoredPosition, const glm::vec2& sizeDelta) {
    mAnchorMin = anchorMin;
    mAnchorMax = anchorMax;
    mPivot = pivot;
    mAnchoredPosition = anchoredPosition;
    mSizeDelta = sizeDelta;
    mWritten = false; // the new values win over the transform
    ApplyTree(*this);
}

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    // Bring the chain up to the canvas up to date first (the screen may have changed size).
    std::vector<RectTransform*> chain;
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        auto* rt = t->gameObject().GetComponent<RectTransform>();
        if (rt == nullptr)
            break;
        chain.push_back(rt);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (auto* c = (*it)->GetComponent<Canvas>(); c != nullptr && it == chain.rbegin())
            c->UpdateLayout();
        (*it)->ApplyLayout();
    }
    Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint(glm::vec3(r.min.x, r.min.y, 0.0f)), t.TransformPoint(glm::vec3(r.min.x, r.max.y, 0.0f)),
            t.TransformPoint(glm::vec3(r.max.x, r.max.y, 0.0f)), t.TransformPoint(glm::vec3(r.max.x, r.min.y, 0.0f))};
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screen) const { return ContainsScreenPoint(screen, glm::vec4(0.0f)); }

bool RectTransform::ContainsScreenPoint(const glm::vec2& screen, const glm::vec4& padding) const {
    GetWorldCorners(); // brings the layout up to date
    Rect r = rect();
    glm::vec2 lo = r.min + glm::vec2(padding.x, padding.y), hi = r.max - glm::vec2(padding.z, padding.w);
    const Transform& t = transform();
    std::array<glm::vec3, 4> c{t.TransformPoint(glm::vec3(lo.x, lo.y, 0.0f)), t.TransformPoint(glm::vec3(lo.x, hi.y, 0.0f)),
                               t.TransformPoint(glm::vec3(hi.x, hi.y, 0.0f)), t.TransformPoint(glm::vec3(hi.x, lo.y, 0.0f))};
    glm::vec2 e1(c[2] - c[0]), e2(c[3] - c[1]);
    if (hi.x <= lo.x || hi.y <= lo.y || std::abs(e1.x * e2.y - e1.y * e2.x) < 1e-6f)
        return false; // a box of no area catches nothing
    // Inside a convex quad: the same side of all four edges.
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        glm::vec2 a(c[i]), b(c[(i + 1) % 4]);
        float cross = (b.x - a.x) * (screen.y - a.y) - (b.y - a.y) * (screen.x - a.x);
        if (std::abs(cross) < 1e-6f)
            continue;
        int s = cross > 0.0f ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

void RectTransform::RegisterType() {
    // Setters run in the order the file writes them; anchors before position reads naturally.
    TypeRegistry::Register<RectTransform>()
        .Property("anchorMin", &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::SetPivot)
        .Property("anchoredPosition", &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::SetSizeDelta);
}

} // namespace bf
