#include "engine/tween/Tween.h"

namespace bf {
TweenHandle& TweenHandle::SetId(const std::string&) { return *this; }
TweenHandle& TweenHandle::SetEase(Ease) { return *this; }
TweenHandle& TweenHandle::OnComplete(std::function<void()>) { return *this; }
TweenHandle& TweenHandle::SetDelay(float) { return *this; }
TweenHandle& TweenHandle::SetTarget(Object*) { return *this; }
void TweenHandle::Kill(bool) {}
bool TweenHandle::IsActive() const { return false; }
TweenHandle Tween::To(std::function<float()>, std::function<void(float)>, float, float) { return {}; }
TweenHandle Tween::Move(Transform&, const glm::vec3&, float) { return {}; }
int Tween::Kill(const std::string&, bool) { return 0; }
bool Tween::IsTweening(const std::string&) { return false; }
int Tween::activeCount() { return 0; }
void Tween::KillAll() {}
} // namespace bf
