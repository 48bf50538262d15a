#include "shooting/RotateObject.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace bf {

void RotateObject::RotateLeftWithSpeed(float speed) {
    mIsRotateLeft = true;
    mIsRotateSpeed = speed;
}

void RotateObject::RotateRightWithSpeed(float speed) {
    mIsRotateRight = true;
    mIsRotateSpeed = speed;
}

void RotateObject::Update() {
    if (mIsRotateLeft == mIsRotateRight)
        return;
    float step = mIsRotateSpeed * Time::deltaTime();
    transform().Rotate(glm::vec3(0.0f, 1.0f, 0.0f), mIsRotateLeft ? -step : step, Space::Self);
}

void RotateObject::RegisterType() {
    TypeRegistry::Register<RotateObject>("RotateObject")
        .Field("mIsRotateLeft", &RotateObject::mIsRotateLeft)
        .Field("mIsRotateRight", &RotateObject::mIsRotateRight)
        .Field("mIsRotateSpeed", &RotateObject::mIsRotateSpeed);
}

} // namespace bf
