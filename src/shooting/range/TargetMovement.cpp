#include "shooting/range/TargetMovement.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>

namespace bf {

void TargetMovement::Start() { distance = glm::distance(start, goal); }

void TargetMovement::Update() {
    time += Time::deltaTime();
    Transform& t = transform();
    if (glm::distance(t.position(), goal) < 0.1f) {
        temp = start;
        start = goal;
        goal = temp;
        time = 0.0f;
    }
    // A path of length zero has nowhere to go: stay at its end.
    float f = distance > 0.0f ? std::clamp(time * speed / distance, 0.0f, 1.0f) : 1.0f;
    t.SetPosition(start + (goal - start) * f);
}

void TargetMovement::RegisterType() {
    TypeRegistry::Register<TargetMovement>("TargetMovement")
        .Field("start", &TargetMovement::start)
        .Field("goal", &TargetMovement::goal)
        .Field("speed", &TargetMovement::speed);
}

} // namespace bf
