#include "shooting/RotateSelf2.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace bf {

void RotateSelf2::Update() {
    glm::vec3 step = mSpeed * Time::deltaTime();
    if (mUseAngle)
        mTransform->SetLocalEulerAngles(mTransform->localEulerAngles() + step);
    else
        mTransform->Rotate(step, Space::Self);
}

} // namespace bf
