/*
 * Answers name, tag and transform from the owning game object and reports enabled changes to the
 * engine. The forwarding accessors need mGameObject to be set, while isActiveAndEnabled returns
 * false without it.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace bf {

Transform& Component::transform() const { return mGameObject->transform(); }

const std::string& Component::name() const { return mGameObject->name(); }

void Component::SetName(std::string name) { mGameObject->SetName(std::move(name)); }

const std::string& Component::tag() const { return mGameObject->tag; }

bool Component::CompareTag(const std::string& tag) const { return mGameObject->tag == tag; }

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled)
        return;
    mEnabled = enabled;
    // The engine is told after the flag changes, so isActiveAndEnabled already reflects it.
    if (Engine::Exists())
        Engine::Current().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return mEnabled && mGameObject != nullptr && mGameObject->activeInHierarchy() && !IsDestroyed();
}

} // namespace bf
