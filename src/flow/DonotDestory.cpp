#include "flow/DonotDestory.h"

#include "engine/core/SceneManager.h"

namespace bf {

void DonotDestory::Awake() { SceneManager::DontDestroyOnLoad(&gameObject()); }

} // namespace bf
