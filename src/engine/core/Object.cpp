#include "engine/core/Object.h"

#include "engine/core/Engine.h"

#include <atomic>

namespace bf {
namespace {
std::atomic<uint64_t> sNextInstanceId{1};
}

Object::Object() : mInstanceId(sNextInstanceId++) {}

void Object::Destroy(Object* object, float delaySeconds) {
    if (object == nullptr || object->mDestroyed)
        return;
    Engine::Current().RequestDestroy(*object, delaySeconds);
}

} // namespace bf
