#include "engine/scene/EngineTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace bf {
namespace {

void RegisterPhysicsComponents() {
    using C = RigidbodyConstraints;
    EnumNames<C>::Set({{"None", C::None},
                       {"FreezePositionX", C::FreezePositionX},
                       {"FreezePositionY", C::FreezePositionY},
                       {"FreezePositionZ", C::FreezePositionZ},
                       {"FreezeRotationX", C::FreezeRotationX},
                       {"FreezeRotationY", C::FreezeRotationY},
                       {"FreezeRotationZ", C::FreezeRotationZ},
                       {"FreezePosition", C::FreezePosition},
                       {"FreezeRotation", C::FreezeRotation},
                       {"FreezeAll", C::FreezeAll}});
    EnumNames<CollisionDetectionMode>::Set(
        {{"Discrete", CollisionDetectionMode::Discrete}, {"Continuous", CollisionDetectionMode::Continuous}});
    TypeRegistry::Register<Rigidbody>()
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("constraints", &Rigidbody::constraints)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
        .Property("isKinematic", &Rigidbody::SetKinematic);
    TypeRegistry::Register<Collider>().Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
    TypeRegistry::Register<BoxCollider>().Inherit("Collider").Field("size", &BoxCollider::size);
    TypeRegistry::Register<SphereCollider>().Inherit("Collider").Field("radius", &SphereCollider::radius);
    TypeRegistry::Register<CapsuleCollider>()
        .Inherit("Collider")
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

void RegisterRenderComponents() {
    EnumNames<MeshKind>::Set({{"Box", MeshKind::Box},
                              {"Cube", MeshKind::Box},
                              {"Sphere", MeshKind::Sphere},
                              {"Cylinder", MeshKind::Cylinder},
                              {"Plane", MeshKind::Plane}});
    EnumNames<LineTextureMode>::Set({{"Stretch", LineTextureMode::Stretch}, {"Tile", LineTextureMode::Tile}});
    TypeRegistry::Register<Camera>()
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("drawSky", &Camera::drawSky)
        .Field("depth", &Camera::depth);
    TypeRegistry::Register<MeshRenderer>()
        .Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("castShadows", &MeshRenderer::castShadows);
    TypeRegistry::Register<LineRenderer>()
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("textureMode", &LineRenderer::textureMode)
        .Property("positions", &LineRenderer::SetPositions)
        .Property("material", &LineRenderer::SetMaterial)
        .Setter<std::vector<glm::vec4>>("colors", [](LineRenderer& line, const std::vector<glm::vec4>& colors) {
            // Two colours: start and end; one: the whole line.
            if (colors.size() == 1)
                line.SetColors(colors[0], colors[0]);
            else if (colors.size() >= 2)
                line.SetColors(colors.front(), colors.back());
        });
    TypeRegistry::Register<ParticleSystem>()
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("startSpeedMin", &ParticleSystem::startSpeedMin)
        .Field("startSpeedMax", &ParticleSystem::startSpeedMax)
        .Field("startLifetimeMin", &ParticleSystem::startLifetimeMin)
        .Field("startLifetimeMax", &ParticleSystem::startLifetimeMax)
        .Field("startSizeMin", &ParticleSystem::startSizeMin)
        .Field("startSizeMax", &ParticleSystem::startSizeMax)
        .Field("endSizeFactor", &ParticleSystem::endSizeFactor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("material", &ParticleSystem::material);
}

void RegisterUiWidgets() {
    EnumNames<ImageType>::Set({{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    EnumNames<FillMethod>::Set(
        {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}});
    EnumNames<TextAnchor>::Set({{"UpperLeft", TextAnchor::UpperLeft},
                                {"UpperCenter", TextAnchor::UpperCenter},
                                {"UpperRight", TextAnchor::UpperRight},
                                {"MiddleLeft", TextAnchor::MiddleLeft},
                                {"MiddleCenter", TextAnchor::MiddleCenter},
                                {"MiddleRight", TextAnchor::MiddleRight},
                                {"LowerLeft", TextAnchor::LowerLeft},
                                {"LowerCenter", TextAnchor::LowerCenter},
                                {"LowerRight", TextAnchor::LowerRight}});
    TypeRegistry::Register<Canvas>()
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
    // Setters run in the order the file writes them; anchors before position reads naturally.
    TypeRegistry::Register<RectTransform>()
        .Property("anchorMin", &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::SetPivot)
        .Property("anchoredPosition", &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::SetSizeDelta);
    TypeRegistry::Register<Graphic>().Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    TypeRegistry::Register<Image>()
        .Inherit("Graphic")
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Property("fillAmount", &Image::SetFillAmount);
    TypeRegistry::Register<Text>()
        .Inherit("Graphic")
        .Property("text", &Text::SetText)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("wrap", &Text::wrap)
        .Field("bestFit", &Text::bestFit)
        .Field("outline", &Text::outline)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("shadow", &Text::shadow);
    TypeRegistry::Register<Button>()
        .Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("pressedScale", &Button::pressedScale);
    TypeRegistry::Register<Animator>().Field("speed", &Animator::speed);
    TypeRegistry::Register<EventSystem>();
}

} // namespace

void RegisterEngineTypes() {
    // Transform is built into every object (the entry's position, rotation and scale).
    RegisterAudioTypes();
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterUiWidgets();
}

} // namespace bf
