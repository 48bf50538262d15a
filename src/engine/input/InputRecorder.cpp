#include "engine/input/InputRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputFeed.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace bf {

namespace {
struct RecorderState {
    std::ofstream out;
    std::filesystem::path file;
    int events = 0;
    std::string failure;
};

RecorderState& S() {
    static RecorderState state;
    return state;
}

int CurrentFrame() { return Engine::Exists() ? std::max(1, Engine::Current().frameCount()) : 1; }

// The first refused write is kept and reported at the close; the record stops there, as a
// record with a hole would play back a different run.
bool Check(RecorderState& s, bool log = true) {
    if (s.out.good() || !s.failure.empty())
        return s.failure.empty();
    int error = errno;
    s.failure = fmt::format("cannot write the input record '{}': {}", s.file.string(),
                            std::strerror(error != 0 ? error : EIO));
    InputFeed::SetListener("record", {});
    if (log)
        Log::Error(s.failure);
    return false;
}

void Write(const ScriptedEvent& event) {
    RecorderState& s = S();
    errno = 0;
    s.out << ScriptedInput::FormatLine(CurrentFrame(), event) << '\n';
    // Line by line, so a run that crashes keeps its input up to the crash.
    s.out.flush();
    if (Check(s))
        ++s.events;
}
} // namespace

void InputRecorder::Start(const std::filesystem::path& file, const std::string& header) {
    Stop();
    RecorderState& s = S();
    s.failure.clear();
    s.out.clear();
    s.out.open(file, std::ios::binary | std::ios::trunc);
    if (!s.out)
        throw InputScriptError(fmt::format("cannot write the input record '{}': {}", file.string(), std::strerror(errno)));
    s.file = file;
    s.events = 0;
    errno = 0;
    s.out << "# " << header << '\n';
    s.out.flush();
    if (!Check(s, false)) { // thrown, and so told once
        std::string failure = s.failure;
        s.out.close();
        // Nothing of the run is in it; a file that looks like a record would mislead.
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error))
            std::filesystem::remove(file, error);
        throw InputScriptError(failure);
    }
    InputFeed::SetListener("record", Write);
}

bool InputRecorder::Stop() {
    RecorderState& s = S();
    if (!s.out.is_open())
        return s.failure.empty();
    InputFeed::SetListener("record", {});
    if (s.failure.empty()) {
        errno = 0;
        s.out << "# end of run at frame " << (Engine::Exists() ? Engine::Current().frameCount() : 0) << '\n';
        s.out.flush();
        Check(s);
    }
    s.out.close();
    if (s.out.fail() && s.failure.empty()) {
        s.failure = fmt::format("cannot close the input record '{}': {}", s.file.string(), std::strerror(errno != 0 ? errno : EIO));
        Log::Error(s.failure);
    }
    s.file.clear();
    return s.failure.empty();
}

bool InputRecorder::recording() { return S().out.is_open(); }
int InputRecorder::eventCount() { return S().events; }
const std::string& InputRecorder::failure() { return S().failure; }

} // namespace bf
