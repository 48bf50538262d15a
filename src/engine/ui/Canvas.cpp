#include "engine/ui/Canvas.h"

#include "engine/core/ActiveList.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/UiSource.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace bf {

namespace {
// The canvases are what the renderer's UI pass draws; they plug in wherever a program can
// make one (a program that links no canvas draws no UI).
[[maybe_unused]] const bool sPluggedIn = (UiSource::Set(&UiMesh::FillFrame), true);
} // namespace

Canvas::~Canvas() { ActiveList<Canvas>::Remove(this); }

void Canvas::Awake() {
    if (GetComponent<RectTransform>() == nullptr)
        gameObject().AddComponent<RectTransform>();
    UpdateLayout();
}

void Canvas::OnEnable() { ActiveList<Canvas>::Add(this); }
void Canvas::OnDisable() { ActiveList<Canvas>::Remove(this); }

glm::vec2 Canvas::ScreenSize() { return glm::vec2(Screen::size()); }

float Canvas::scaleFactor() const {
    glm::vec2 screen = ScreenSize();
    glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(screen.x / ref.x, screen.y / ref.y);
    if (screenMatchMode == ScreenMatchMode::ShortSide)
        return std::min(screen.x, screen.y) / std::min(ref.x, ref.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(screen.x / ref.x);
    float logH = std::log2(screen.y / ref.y);
    return std::exp2(logW + (logH - logW) * m);
}

RectTransform& Canvas::rectTransform() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (rt == nullptr)
        rt = gameObject().AddComponent<RectTransform>();
    return *rt;
}

void Canvas::UpdateLayout() {
    glm::vec2 screen = ScreenSize();
    float scale = scaleFactor();
    RectTransform& rt = rectTransform();
    Transform& t = transform();
    glm::vec3 position(screen * 0.5f, 0.0f);
    if (t.position() != position)
        t.SetPosition(position);
    if (t.localScale() != glm::vec3(scale, scale, 1.0f))
        t.SetLocalScale(glm::vec3(scale, scale, 1.0f));
    if (rt.anchorMin() != glm::vec2(0.0f) || rt.anchorMax() != glm::vec2(0.0f))
        rt.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    if (rt.pivot() != glm::vec2(0.5f))
        rt.SetPivot(glm::vec2(0.5f));
    glm::vec2 size = screen / scale;
    if (glm::any(glm::greaterThan(glm::abs(rt.sizeDelta() - size), glm::vec2(1e-3f))))
        rt.SetSizeDelta(size);
}

std::vector<Canvas*> Canvas::AllSorted() {
    std::vector<Canvas*> list = ActiveList<Canvas>::Items();
    list.erase(std::remove_if(list.begin(), list.end(), [](Canvas* c) { return c->IsDestroyPending(); }), list.end());
    std::stable_sort(list.begin(), list.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return list;
}

void Canvas::RegisterType() {
    EnumNames<ScreenMatchMode>::Set({{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight}, {"Expand", ScreenMatchMode::Expand},
                                    {"ShortSide", ScreenMatchMode::ShortSide}});
    TypeRegistry::Register<Canvas>()
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

} // namespace bf
