#include "engine/tween/TweenSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenState.h"

#include <algorithm>
#include <stdexcept>

namespace bf {

namespace {
TweenSystem* sInstance = nullptr;
constexpr double cEpsilon = 1e-6;

} // namespace

TweenSystem& TweenSystem::Install(Engine& engine) { return engine.AddSubsystem(std::make_unique<TweenSystem>()); }

TweenSystem& TweenSystem::Instance() {
    if (sInstance == nullptr)
        throw std::logic_error("no TweenSystem is installed in the engine");
    return *sInstance;
}

bool TweenSystem::Exists() { return sInstance != nullptr; }

TweenSystem::TweenSystem() {
    if (sInstance != nullptr)
        throw std::logic_error("only one TweenSystem may exist at a time");
    sInstance = this;
}

TweenSystem::~TweenSystem() {
    for (auto& t : mTweens)
        t->finished = true;
    for (auto& t : mAdded)
        t->finished = true;
    sInstance = nullptr;
}

void TweenSystem::AfterRoutines() { Step(Time::deltaTime()); }

void TweenSystem::Add(std::shared_ptr<TweenState> state) {
    (mStepping ? mAdded : mTweens).push_back(std::move(state));
}

std::vector<std::shared_ptr<TweenState>> TweenSystem::All() const {
    std::vector<std::shared_ptr<TweenState>> all = mTweens;
    all.insert(all.end(), mAdded.begin(), mAdded.end());
    return all;
}

void TweenSystem::Step(float seconds) {
    mStepping = true;
    // Index loop: callbacks may kill tweens (marking them), while new ones wait in mAdded.
    for (size_t i = 0; i < mTweens.size(); ++i) {
        std::shared_ptr<TweenState> tween = mTweens[i];
        if (!tween->alive()) {
            tween->finished = true;
            continue;
        }
        tween->elapsed += seconds;
        double active = tween->elapsed - tween->delay;
        if (active < -cEpsilon)
            continue;
        if (!tween->started) {
            tween->started = true;
            if (tween->begin && !TweenGuarded(*tween, "start", tween->begin)) {
                tween->finished = true;
                continue;
            }
        }
        bool done = tween->duration <= 0.0f || active + cEpsilon >= tween->duration;
        float fraction = done ? 1.0f : Evaluate(tween->ease, static_cast<float>(active / tween->duration));
        if (!TweenGuarded(*tween, "update", [&] { tween->apply(fraction); })) {
            tween->finished = true;
            continue;
        }
        if (done && !tween->finished) {
            tween->finished = true;
            if (tween->complete)
                TweenGuarded(*tween, "OnComplete", tween->complete);
        }
    }
    mTweens.erase(std::remove_if(mTweens.begin(), mTweens.end(), [](const auto& t) { return t->finished; }), mTweens.end());
    mStepping = false;
    for (auto& t : mAdded)
        mTweens.push_back(std::move(t));
    mAdded.clear();
}

} // namespace bf
