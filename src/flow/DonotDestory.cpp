/*
 * Hands its own object to SceneManager::DontDestroyOnLoad in Awake and registers no scene fields.
 */
#include "flow/DonotDestory.h"

#include "engine/core/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

namespace bf {

void DonotDestory::Awake() { SceneManager::DontDestroyOnLoad(&gameObject()); }

void DonotDestory::RegisterType() {
    TypeRegistry::Register<DonotDestory>("DonotDestory");
}

} // namespace bf
