#include "engine/core/Time.h"

#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"

namespace bf {

float Time::deltaTime() { return Engine::Current().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::Current().clock().unscaledDeltaTime(); }
float Time::timeScale() { return Engine::Current().clock().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
float Time::time() { return Engine::Current().time(); }
float Time::fixedDeltaTime() { return Engine::cFixedDeltaTime; }
int Time::frameCount() { return Engine::Current().frameCount(); }
double Time::realtimeSinceStartup() { return Engine::Current().clock().realtimeSinceStartup(); }

} // namespace bf
