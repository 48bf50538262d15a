// Any bytes as an `--input` script: a bad line is a clear error that adds nothing and quotes
// the line escaped; a good
// script feeds every event into the input state by its last frame.

#include "FuzzSandbox.h"

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bf::fuzz::SandboxFolder();
    bf::ScriptedInput::Clear();
    bf::Input::Reset();
    bf::Input::SetScreenSize({720, 1280});
    bf::ScriptedInput::SetPointer((size & 1) != 0 ? bf::ScriptedInput::Pointer::Touch : bf::ScriptedInput::Pointer::Mouse);
    try {
        bf::ScriptedInput::LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    } catch (const bf::InputScriptError& e) {
        if (bf::ScriptedInput::pendingCount() != 0)
            std::abort();
        // The message quotes the line escaped: nothing in it can act on a terminal.
        for (const char* c = e.what(); *c != '\0'; ++c)
            if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f)
                std::abort();
        return 0;
    }
    // Walk the frames that hold events (a few in order, then the rest at once).
    int last = bf::ScriptedInput::lastFrame();
    for (int frame = 1; bf::ScriptedInput::pendingCount() > 0 && frame <= std::min(last, 64); ++frame) {
        bf::Input::BeginFrame();
        bf::ScriptedInput::Feed(frame);
        bf::Input::GetMouseButton(0);
        bf::Input::mousePosition();
        for (int i = 0; i < bf::Input::touchCount(); ++i)
            bf::Input::GetTouch(i);
    }
    bf::Input::BeginFrame();
    bf::ScriptedInput::Feed(last);
    bf::Input::BeginFrame();
    bf::ScriptedInput::Feed(last);
    if (bf::ScriptedInput::pendingCount() != 0)
        std::abort();
    return 0;
}
