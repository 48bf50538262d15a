#include "engine/input/ScriptedInput.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <fstream>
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

Pending ParseLine(std::string_view line, const std::string& source, int lineNumber) {
    auto fail = [&](const std::string& why) -> InputScriptError {
        return InputScriptError(fmt::format("{}:{}: {}: '{}'", source, lineNumber, why, line));
    };
    auto words = Words(line);
    if (words.size() < 2)
        throw fail("expected 'FRAME down|move|up X Y' or 'FRAME key NAME'");
    Pending pending{};
    if (!ParseInt(words[0], pending.frame) || pending.frame < 1)
        throw fail("frame must be a whole number from 1");
    std::string_view verb = words[1];
    if (verb == "key") {
        if (words.size() != 3)
            throw fail("expected 'FRAME key NAME'");
        Key key = Input::KeyFromName(std::string(words[2]));
        if (key == Key::Unknown)
            throw fail(fmt::format("unknown key '{}'", words[2]));
        pending.event = ScriptedEvent::KeyTap(key);
        return pending;
    }
    ScriptedEvent::Type type;
    if (verb == "down")
        type = ScriptedEvent::Type::Down;
    else if (verb == "move")
        type = ScriptedEvent::Type::Move;
    else if (verb == "up")
        type = ScriptedEvent::Type::Up;
    else
        throw fail(fmt::format("unknown event '{}'", verb));
    glm::vec2 position;
    if (words.size() != 4 || !ParseFloat(words[2], position.x) || !ParseFloat(words[3], position.y))
        throw fail(fmt::format("expected 'FRAME {} X Y' with X and Y in pixels", verb));
    pending.event = ScriptedEvent{type, position, Key::Unknown};
    return pending;
}

void Apply(const ScriptedEvent& event, ScriptedInput::Pointer pointer) {
    bool touch = pointer == ScriptedInput::Pointer::Touch;
    switch (event.type) {
    case ScriptedEvent::Type::Down:
        touch ? Input::TouchDown(0, event.position) : Input::PressMouse(0, event.position);
        break;
    case ScriptedEvent::Type::Move:
        touch ? Input::TouchMove(0, event.position) : Input::MoveMouse(event.position);
        break;
    case ScriptedEvent::Type::Up:
        touch ? Input::TouchUp(0, event.position) : Input::ReleaseMouse(0, event.position);
        break;
    case ScriptedEvent::Type::Key:
        Input::PressKey(event.key);
        S().keysToRelease.push_back(event.key);
        break;
    }
}

} // namespace

void ScriptedInput::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw InputScriptError(fmt::format("cannot read input script '{}'", file.string()));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw InputScriptError(fmt::format("cannot read input script '{}'", file.string()));
    LoadText(text.str(), file.string());
}

void ScriptedInput::LoadText(std::string_view text, const std::string& source) {
    std::vector<Pending> parsed;
    int lineNumber = 0;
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
        if (first != std::string_view::npos && line[first] != '#')
            parsed.push_back(ParseLine(line.substr(first), source, lineNumber));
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

} // namespace bf
