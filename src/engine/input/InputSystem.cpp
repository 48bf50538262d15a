#include "engine/input/InputSystem.h"

namespace bf {
InputSystem& InputSystem::Install(Engine& engine, const Options& options) {
    return engine.AddSubsystem(std::make_unique<InputSystem>(options));
}
InputSystem::InputSystem(const Options& options) : mOptions(options) {}
InputSystem::~InputSystem() = default;
void InputSystem::BeginFrame() {}
void InputSystem::HandleSdlEvent(const SDL_Event&) {}
} // namespace bf
