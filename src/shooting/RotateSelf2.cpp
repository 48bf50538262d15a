#include "shooting/RotateSelf2.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace bf {

void RotateSelf2::Update() {
    glm::vec3 step = mSpeed * Time::deltaTime();
    if (mUseAngle)
        mTransform->SetLocalEulerAngles(mTransform->localEulerAngles() + step);
    else
        mTransform->Rotate(step, Space::Self);
}

void RotateSelf2::RegisterType() {
    TypeRegistry::Register<RotateSelf2>("RotateSelf2")
        .Field("mTransform", &RotateSelf2::mTransform)
        .Field("mSpeed", &RotateSelf2::mSpeed)
        .Field("mUseAngle", &RotateSelf2::mUseAngle);
}

} // namespace bf
