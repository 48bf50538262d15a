#pragma once

#include <filesystem>
#include <string>

namespace bf {

/// Writes every input event of a run into a script file (the scripted-input format, one line
/// an event, at its frame), so that `ScriptedInput` plays the run back.
class InputRecorder {
public:
    /// Starts writing to `file` (replaced), after a '#' line holding `header`; throws
    /// `InputScriptError` when the file cannot be written.
    static void Start(const std::filesystem::path& file, const std::string& header);
    /// Closes the file with a last comment naming the frame the run ended on. Returns false
    /// when any write, the flush or the close of this record failed (logged as an error,
    /// the reason kept in `failure`); true when nothing was being recorded.
    static bool Stop();
    static bool recording();
    /// Events written so far.
    static int eventCount();
    /// Why the last record is incomplete ("cannot write the input record 'x': No space left on device"); empty when it is whole.
    static const std::string& failure();
};

} // namespace bf
