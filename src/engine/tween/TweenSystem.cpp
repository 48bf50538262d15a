#include "engine/tween/TweenSystem.h"

#include <stdexcept>

namespace bf {
struct TweenState {};
TweenSystem& TweenSystem::Install(Engine& engine) { return engine.AddSubsystem(std::make_unique<TweenSystem>()); }
TweenSystem& TweenSystem::Instance() { throw std::logic_error("no TweenSystem installed"); }
bool TweenSystem::Exists() { return false; }
TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;
void TweenSystem::AfterRoutines() {}
void TweenSystem::Step(float) {}
void TweenSystem::Add(std::shared_ptr<TweenState> state) { mTweens.push_back(std::move(state)); }
} // namespace bf
