#include "engine/render/Camera.h"

#include "engine/core/ActiveList.h"
#include "engine/core/GameObject.h"
#include "engine/core/StableMath.h"
#include "engine/platform/Screen.h"
#include "engine/scene/TypeRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

namespace bf {

Camera::~Camera() { ActiveList<Camera>::Remove(this); }

void Camera::OnEnable() { ActiveList<Camera>::Add(this); }
void Camera::OnDisable() { ActiveList<Camera>::Remove(this); }

Camera* Camera::main() {
    for (Camera* c : ActiveList<Camera>::Items())
        if (!c->IsDestroyPending() && c->gameObject().CompareTag("MainCamera"))
            return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return ActiveList<Camera>::Items(); }

glm::vec2 Camera::pixelSize() const {
    glm::ivec2 s = (mTargetSize.x > 0 && mTargetSize.y > 0) ? mTargetSize : Screen::size();
    return glm::vec2(s);
}

float Camera::aspect() const {
    glm::vec2 s = pixelSize();
    return s.x / s.y;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    glm::vec2 s = pixelSize();
    float tanHalf = StableMath::Tan(glm::radians(fieldOfView) * 0.5f);
    float ndcX = 2.0f * screen.x / s.x - 1.0f;
    float ndcY = 2.0f * screen.y / s.y - 1.0f;
    glm::vec3 local(ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    glm::vec3 nearPoint = ScreenToWorldPoint(glm::vec3(screen.x, screen.y, nearClipPlane));
    glm::vec3 farPoint = ScreenToWorldPoint(glm::vec3(screen.x, screen.y, nearClipPlane + 1.0f));
    return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Transform& t = transform();
    glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    glm::vec2 s = pixelSize();
    float tanHalf = StableMath::Tan(glm::radians(fieldOfView) * 0.5f);
    float z = local.z;
    if (std::abs(z) < 1e-6f)
        z = z < 0.0f ? -1e-6f : 1e-6f;
    float ndcX = local.x / (z * tanHalf * aspect());
    float ndcY = local.y / (z * tanHalf);
    return glm::vec3((ndcX + 1.0f) * 0.5f * s.x, (ndcY + 1.0f) * 0.5f * s.y, local.z);
}

namespace {
glm::mat4 ViewOf(const glm::vec3& position, const glm::quat& rotation) {
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    // The engine looks along +Z; GL's view space looks along -Z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}
} // namespace

glm::mat4 Camera::viewMatrix() const { return ViewOf(transform().position(), transform().rotation()); }

void Camera::SetDrawPose(const glm::vec3& position, const glm::quat& rotation) {
    mDrawPosition = position;
    mDrawRotation = glm::normalize(rotation);
    mHasDrawPose = true;
}

glm::vec3 Camera::drawPosition() const { return mHasDrawPose ? mDrawPosition : transform().position(); }
glm::quat Camera::drawRotation() const { return mHasDrawPose ? mDrawRotation : transform().rotation(); }
glm::mat4 Camera::drawViewMatrix() const { return mHasDrawPose ? ViewOf(mDrawPosition, mDrawRotation) : viewMatrix(); }

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

void Camera::RegisterType() {
    TypeRegistry::Register<Camera>()
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("drawSky", &Camera::drawSky)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask);
}

} // namespace bf
