#include "engine/input/InputRecorder.h"

#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

namespace bf {

namespace {
struct RecorderState {
    std::ofstream out;
    std::filesystem::path file;
    int events = 0;
};

RecorderState& S() {
    static RecorderState state;
    return state;
}

int CurrentFrame() { return Engine::Exists() ? std::max(1, Engine::Current().frameCount()) : 1; }

void Write(const ScriptedEvent& event) {
    RecorderState& s = S();
    s.out << ScriptedInput::FormatLine(CurrentFrame(), event) << '\n';
    // Line by line, so a run that crashes keeps its input up to the crash.
    s.out.flush();
    ++s.events;
}
} // namespace

void InputRecorder::Start(const std::filesystem::path& file, const std::string& header) {
    Stop();
    RecorderState& s = S();
    s.out.open(file, std::ios::binary | std::ios::trunc);
    if (!s.out)
        throw InputScriptError(fmt::format("cannot write the input record '{}'", file.string()));
    s.file = file;
    s.events = 0;
    s.out << "# " << header << '\n';
    s.out.flush();
    InputFeed::SetListener(Write);
}

void InputRecorder::Stop() {
    RecorderState& s = S();
    if (!s.out.is_open())
        return;
    InputFeed::SetListener({});
    s.out << "# end of run at frame " << (Engine::Exists() ? Engine::Current().frameCount() : 0) << '\n';
    s.out.close();
    s.file.clear();
}

bool InputRecorder::recording() { return S().out.is_open(); }
int InputRecorder::eventCount() { return S().events; }

} // namespace bf
