#include "engine/input/Input.h"

namespace bf {
bool Input::GetMouseButtonDown(int) { return false; }
bool Input::GetMouseButton(int) { return false; }
bool Input::GetMouseButtonUp(int) { return false; }
glm::vec3 Input::mousePosition() { return glm::vec3(0.0f); }
int Input::touchCount() { return 0; }
Touch Input::GetTouch(int) { return {}; }
bool Input::GetKeyDown(Key) { return false; }
bool Input::GetKey(Key) { return false; }
glm::ivec2 Input::screenSize() { return {540, 960}; }
void Input::BeginFrame() {}
void Input::SetScreenSize(glm::ivec2) {}
void Input::PressMouse(int, glm::vec2) {}
void Input::MoveMouse(glm::vec2) {}
void Input::ReleaseMouse(int, glm::vec2) {}
void Input::PressKey(Key) {}
void Input::ReleaseKey(Key) {}
void Input::TouchDown(int, glm::vec2) {}
void Input::TouchMove(int, glm::vec2) {}
void Input::TouchUp(int, glm::vec2) {}
void Input::Reset() {}
Key Input::KeyFromName(const std::string&) { return Key::Unknown; }
} // namespace bf
