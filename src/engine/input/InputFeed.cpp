#include "engine/input/InputFeed.h"

#include <utility>
#include <vector>

namespace bf {

namespace {
std::vector<std::pair<std::string, InputFeed::Listener>>& Listeners() {
    static std::vector<std::pair<std::string, InputFeed::Listener>> listeners;
    return listeners;
}

void Write(const ScriptedEvent& e) {
    using Type = ScriptedEvent::Type;
    switch (e.type) {
    case Type::Down:
        return Input::PressMouse(0, e.position);
    case Type::Move:
        return Input::MoveMouse(e.position);
    case Type::Up:
        return Input::ReleaseMouse(0, e.position);
    case Type::Key:
    case Type::KeyDown:
        return Input::PressKey(e.key);
    case Type::KeyUp:
        return Input::ReleaseKey(e.key);
    case Type::FingerDown:
        return Input::TouchDown(e.finger, e.position);
    case Type::FingerMove:
        return Input::TouchMove(e.finger, e.position);
    case Type::FingerUp:
        return Input::TouchUp(e.finger, e.position);
    case Type::PadDown:
        return Input::PressPadButton(e.button);
    case Type::PadUp:
        return Input::ReleasePadButton(e.button);
    case Type::PadAxis:
        return Input::SetPadAxis(e.axis, e.value);
    }
}
} // namespace

void InputFeed::Apply(const ScriptedEvent& event) {
    Write(event);
    for (const auto& [name, listener] : Listeners())
        listener(event);
}

void InputFeed::SetListener(const std::string& name, Listener listener) {
    auto& listeners = Listeners();
    std::erase_if(listeners, [&](const auto& entry) { return entry.first == name; });
    if (listener)
        listeners.emplace_back(name, std::move(listener));
}

} // namespace bf
