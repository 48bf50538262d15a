#include "engine/input/ScriptedInput.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/StringTools.h"
#include "engine/input/InputFeed.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace bf {

namespace {

struct Pending {
    int frame; // 0: the next input step
    ScriptedEvent event;
};

struct ScriptState {
    std::vector<Pending> events; // sorted by frame, stable
    std::vector<Key> keysToRelease;
    ScriptedInput::Pointer pointer = ScriptedInput::Pointer::Mouse;
};

ScriptState& S() {
    static ScriptState state;
    return state;
}

void Insert(const Pending& pending) {
    auto& events = S().events;
    auto at = std::upper_bound(events.begin(), events.end(), pending.frame,
                               [](int frame, const Pending& p) { return frame < p.frame; });
    events.insert(at, pending);
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ParseInt(std::string_view word, int& out) {
    auto result = std::from_chars(word.data(), word.data() + word.size(), out);
    return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

bool ParseFloat(std::string_view word, float& out) {
    // std::from_chars for float is not in every standard library this builds with.
    std::string text(word);
    char* end = nullptr;
    errno = 0;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() && !text.empty() && errno == 0 && std::isfinite(out);
}

using Type = ScriptedEvent::Type;

std::optional<Type> PhaseOf(std::string_view word, Type down, Type move, Type up) {
    if (word == "down")
        return down;
    if (word == "move")
        return move;
    if (word == "up")
        return up;
    return std::nullopt;
}

class LineParser {
public:
    LineParser(std::string_view line, const std::string& source, int lineNumber)
        : mLine(line), mSource(source), mLineNumber(lineNumber), mWords(Words(line)) {}

    Pending Parse() {
        if (mWords.size() < 2)
            throw Fail("expected 'FRAME EVENT ...' (down, move, up, key, keydown, keyup, finger, pad or axis)");
        Pending pending{};
        if (!ParseInt(mWords[0], pending.frame) || pending.frame < 1)
            throw Fail("frame must be a whole number from 1");
        pending.event = Event(mWords[1]);
        return pending;
    }

private:
    InputScriptError Fail(const std::string& why) const {
        // The line as bytes a terminal shows and cannot act on.
        return InputScriptError(fmt::format("{}:{}: {}: '{}'", Escaped(mSource), mLineNumber, Escaped(why), Escaped(mLine)));
    }

    void Expect(size_t words, const char* form) const {
        if (mWords.size() != words)
            throw Fail(fmt::format("expected '{}'", form));
    }

    glm::vec2 Position(size_t at, const char* form) const {
        glm::vec2 position;
        if (mWords.size() != at + 2 || !ParseFloat(mWords[at], position.x) || !ParseFloat(mWords[at + 1], position.y))
            throw Fail(fmt::format("expected '{}' with X and Y in pixels", form));
        return position;
    }

    Key KeyAt(size_t at) const {
        Key key = Input::KeyFromName(std::string(mWords[at]));
        if (key == Key::Unknown)
            throw Fail(fmt::format("unknown key '{}'", mWords[at]));
        return key;
    }

    ScriptedEvent Event(std::string_view verb) const {
        if (auto type = PhaseOf(verb, Type::Down, Type::Move, Type::Up))
            return {*type, Position(2, fmt::format("FRAME {} X Y", verb).c_str())};
        if (verb == "key" || verb == "keydown" || verb == "keyup") {
            Expect(3, "FRAME key|keydown|keyup NAME");
            Key key = KeyAt(2);
            return verb == "key" ? ScriptedEvent::KeyTap(key) : verb == "keydown" ? ScriptedEvent::KeyPress(key)
                                                                                 : ScriptedEvent::KeyRelease(key);
        }
        if (verb == "finger")
            return Finger();
        if (verb == "pad")
            return Pad();
        if (verb == "axis")
            return Axis();
        throw Fail(fmt::format("unknown event '{}'", verb));
    }

    ScriptedEvent Finger() const {
        const char* form = "FRAME finger ID down|move|up X Y";
        int finger = 0;
        if (mWords.size() < 4 || !ParseInt(mWords[2], finger) || finger < 0)
            throw Fail(fmt::format("expected '{}' with ID a whole number from 0", form));
        auto type = PhaseOf(mWords[3], Type::FingerDown, Type::FingerMove, Type::FingerUp);
        if (!type)
            throw Fail(fmt::format("expected '{}'", form));
        return ScriptedEvent::Finger(*type, finger, Position(4, form));
    }

    ScriptedEvent Pad() const {
        Expect(4, "FRAME pad BUTTON down|up");
        PadButton button = Input::PadButtonFromName(std::string(mWords[2]));
        if (button == PadButton::Unknown)
            throw Fail(fmt::format("unknown controller button '{}'", mWords[2]));
        if (mWords[3] != "down" && mWords[3] != "up")
            throw Fail("expected 'FRAME pad BUTTON down|up'");
        return ScriptedEvent::Pad(button, mWords[3] == "down");
    }

    ScriptedEvent Axis() const {
        Expect(4, "FRAME axis AXIS VALUE");
        PadAxis axis = Input::PadAxisFromName(std::string(mWords[2]));
        if (axis == PadAxis::Unknown)
            throw Fail(fmt::format("unknown controller axis '{}'", mWords[2]));
        float value = 0.0f;
        if (!ParseFloat(mWords[3], value) || value < -1.0f || value > 1.0f)
            throw Fail("an axis value runs from -1 to 1");
        return ScriptedEvent::Axis(axis, value);
    }

    std::string_view mLine;
    const std::string& mSource;
    int mLineNumber;
    std::vector<std::string_view> mWords;
};

Pending ParseLine(std::string_view line, const std::string& source, int lineNumber) {
    return LineParser(line, source, lineNumber).Parse();
}

// The pointer of a script is the mouse or finger 0, as the script source is set.
ScriptedEvent Resolve(const ScriptedEvent& event, ScriptedInput::Pointer pointer) {
    if (pointer != ScriptedInput::Pointer::Touch)
        return event;
    switch (event.type) {
    case Type::Down:
        return ScriptedEvent::Finger(Type::FingerDown, 0, event.position);
    case Type::Move:
        return ScriptedEvent::Finger(Type::FingerMove, 0, event.position);
    case Type::Up:
        return ScriptedEvent::Finger(Type::FingerUp, 0, event.position);
    default:
        return event;
    }
}

void Apply(const ScriptedEvent& event, ScriptedInput::Pointer pointer) {
    InputFeed::Apply(Resolve(event, pointer));
    if (event.type == Type::Key)
        S().keysToRelease.push_back(event.key);
}

} // namespace

void ScriptedInput::Load(const std::filesystem::path& file) {
    std::string text;
    try {
        text = BoundedFile::Read(file, cMaxFileSize);
    } catch (const std::system_error& e) {
        throw InputScriptError(fmt::format("cannot read input script '{}': {}", file.string(), e.what()));
    }
    LoadText(text, file.string());
}

void ScriptedInput::LoadText(std::string_view text, const std::string& source) {
    std::vector<Pending> parsed;
    int lineNumber = 0;
    int lastFrame = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        auto first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos && line[first] != '#') {
            parsed.push_back(ParseLine(line.substr(first), source, lineNumber));
            // A script runs forward: a line due before the one above it is a mistake, not a wish.
            if (parsed.back().frame < lastFrame)
                throw InputScriptError(fmt::format("{}:{}: frame {} comes after frame {} of an earlier line: '{}'", Escaped(source),
                                                   lineNumber, parsed.back().frame, lastFrame, Escaped(line)));
            lastFrame = parsed.back().frame;
        }
        if (end == text.size())
            break;
        start = end + 1;
    }
    // Only a whole script is added, so a bad line loses nothing already queued.
    for (const auto& p : parsed)
        Insert(p);
}

void ScriptedInput::Add(int frame, const ScriptedEvent& event) { Insert({std::max(frame, 0), event}); }

void ScriptedInput::Queue(const ScriptedEvent& event) { Insert({0, event}); }

void ScriptedInput::SetPointer(Pointer pointer) { S().pointer = pointer; }
ScriptedInput::Pointer ScriptedInput::pointer() { return S().pointer; }
size_t ScriptedInput::pendingCount() { return S().events.size(); }

int ScriptedInput::lastFrame() {
    const auto& events = S().events;
    return events.empty() ? 0 : events.back().frame;
}

void ScriptedInput::Clear() { S() = ScriptState{}; }

void ScriptedInput::Feed(int frame) {
    ScriptState& s = S();
    // Taps of the last frame come up first, so a key pressed again this frame reads as down.
    std::vector<Key> release;
    release.swap(s.keysToRelease);
    for (Key key : release)
        Input::ReleaseKey(key);
    size_t due = 0;
    while (due < s.events.size() && s.events[due].frame <= frame)
        ++due;
    if (due == 0)
        return;
    std::vector<Pending> now(s.events.begin(), s.events.begin() + static_cast<long>(due));
    s.events.erase(s.events.begin(), s.events.begin() + static_cast<long>(due));
    for (const auto& p : now)
        Apply(p.event, s.pointer);
}

std::string ScriptedInput::FormatLine(int frame, const ScriptedEvent& e) {
    // fmt's shortest form reads back to the same float.
    auto at = [](glm::vec2 p) { return fmt::format("{} {}", p.x, p.y); };
    switch (e.type) {
    case Type::Down:
        return fmt::format("{} down {}", frame, at(e.position));
    case Type::Move:
        return fmt::format("{} move {}", frame, at(e.position));
    case Type::Up:
        return fmt::format("{} up {}", frame, at(e.position));
    case Type::Key:
        return fmt::format("{} key {}", frame, Input::KeyName(e.key));
    case Type::KeyDown:
        return fmt::format("{} keydown {}", frame, Input::KeyName(e.key));
    case Type::KeyUp:
        return fmt::format("{} keyup {}", frame, Input::KeyName(e.key));
    case Type::FingerDown:
        return fmt::format("{} finger {} down {}", frame, e.finger, at(e.position));
    case Type::FingerMove:
        return fmt::format("{} finger {} move {}", frame, e.finger, at(e.position));
    case Type::FingerUp:
        return fmt::format("{} finger {} up {}", frame, e.finger, at(e.position));
    case Type::PadDown:
        return fmt::format("{} pad {} down", frame, Input::PadButtonName(e.button));
    case Type::PadUp:
        return fmt::format("{} pad {} up", frame, Input::PadButtonName(e.button));
    case Type::PadAxis:
        return fmt::format("{} axis {} {}", frame, Input::PadAxisName(e.axis), e.value);
    }
    return {};
}

} // namespace bf
