#include "engine/input/ScriptedInput.h"

namespace bf {
void ScriptedInput::Load(const std::filesystem::path&) {}
void ScriptedInput::LoadText(std::string_view, const std::string&) {}
void ScriptedInput::Add(int, const ScriptedEvent&) {}
void ScriptedInput::Queue(const ScriptedEvent&) {}
void ScriptedInput::SetPointer(Pointer) {}
ScriptedInput::Pointer ScriptedInput::pointer() { return Pointer::Mouse; }
size_t ScriptedInput::pendingCount() { return 0; }
int ScriptedInput::lastFrame() { return 0; }
void ScriptedInput::Clear() {}
void ScriptedInput::Feed(int) {}
} // namespace bf
