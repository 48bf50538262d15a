/*
 * Writes the log entry for a callback that threw, with "?" as the object name when the component
 * has no game object.
 */
#include "engine/core/CallbackGuard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace bf {

void CallbackGuard::LogError(Component& component, const char* callback, const char* what) {
    const std::string& object = component.mGameObject != nullptr ? component.mGameObject->name() : std::string("?");
    Log::Errorf("exception in {}.{} on '{}': {}", component.TypeName(), callback, object, what);
}

} // namespace bf
