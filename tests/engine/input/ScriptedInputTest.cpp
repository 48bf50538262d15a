#include "TestSandbox.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/InputSystem.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace bf;

namespace {

InputSystem::Options Options(std::filesystem::path script = {},
                             ScriptedInput::Pointer pointer = ScriptedInput::Pointer::Mouse) {
    InputSystem::Options options;
    options.sdl = false;
    options.script = std::move(script);
    options.scriptPointer = pointer;
    return options;
}

struct Frame {
    bool down, held, up;
    glm::vec2 position;
};

class ScriptedInputTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }

    std::filesystem::path WriteScript(const std::string& text) {
        auto file = test::TestSandbox::Current().dataFolder() / "input.txt";
        std::ofstream(file) << text;
        return file;
    }

    // Runs frames and records the primary button after each frame's input step.
    std::vector<Frame> RunMouse(Engine& engine, int frames) {
        std::vector<Frame> seen;
        for (int i = 0; i < frames; ++i) {
            engine.Frame();
            seen.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                            glm::vec2(Input::mousePosition())});
        }
        return seen;
    }
};

TEST_F(ScriptedInputTest, FileDrivesMouseInTheRightFrames) {
    auto file = WriteScript("# aim and shoot\n"
                            "\n"
                            "2 down 100 200\n"
                            "3 move 110 220\n"
                            "   \n"
                            "4 move 120.5 240\n"
                            "5 up 130 260\n");
    Engine engine;
    InputSystem::Install(engine, Options(file));
    auto seen = RunMouse(engine, 6);
    //                           down   held   up     position
    const std::vector<Frame> expected = {{false, false, false, {0, 0}},       {true, true, false, {100, 200}},
                                         {false, true, false, {110, 220}},    {false, true, false, {120.5f, 240}},
                                         {false, false, true, {130, 260}},    {false, false, false, {130, 260}}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(seen[i].down, expected[i].down);
        EXPECT_EQ(seen[i].held, expected[i].held);
        EXPECT_EQ(seen[i].up, expected[i].up);
        EXPECT_EQ(seen[i].position, expected[i].position);
    }
    EXPECT_EQ(Input::touchCount(), 0) << "mouse mode must not also feed a touch";
}

TEST_F(ScriptedInputTest, PressAndReleaseInOneFrameAreBothSeen) {
    Engine engine;
    InputSystem::Install(engine, Options());
    ScriptedInput::LoadText("1 down 5 6\n1 up 7 8\n");
    engine.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(7, 8, 0));
    engine.Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(ScriptedInputTest, TouchPointerFeedsFingerZeroOnly) {
    Engine engine;
    InputSystem::Install(engine, Options({}, ScriptedInput::Pointer::Touch));
    ScriptedInput::LoadText("1 down 10 10\n2 move 15 12\n4 up 20 20\n6 down 1 1\n6 up 2 2\n");
    std::vector<int> phases; // -1: no touch
    for (int i = 0; i < 8; ++i) {
        engine.Frame();
        EXPECT_FALSE(Input::GetMouseButtonDown(0));
        phases.push_back(Input::touchCount() > 0 ? static_cast<int>(Input::GetTouch(0).phase) : -1);
    }
    // began, moved, stationary, ended, gone; then a tap inside one frame: began, ended, gone
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 3, -1, 0, 3, -1}));
}

TEST_F(ScriptedInputTest, KeyIsATapOfOneFrame) {
    Engine engine;
    InputSystem::Install(engine, Options());
    ScriptedInput::LoadText("2 key Escape\n3 key f12\n4 key F12\n");
    engine.Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    engine.Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    engine.Frame();
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    EXPECT_TRUE(Input::GetKeyDown(Key::F12));
    engine.Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::F12)) << "a tap in the next frame is a new press";
}

TEST_F(ScriptedInputTest, BadLinesNameTheFileAndLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1 down 1 2\n\n3 jump 1 2\n", ":3:"},   {"0 down 1 2\n", ":1:"},        {"1 down 1\n", ":1:"},
        {"# x\n1 down a b\n", ":2:"},           {"1 key Banana\n", "Banana"},   {"x down 1 2\n", ":1:"},
        {"1 up 1 2 3\n", ":1:"},                {"1 move nan 2\n", ":1:"},     {"1 keydown Banana\n", "Banana"},
        {"1 keyup\n", ":1:"},                  {"1 finger -1 down 1 2\n", ":1:"}, {"1 finger 0 hover 1 2\n", ":1:"},
        {"1 pad Z down\n", "'Z'"},             {"1 pad A sideways\n", ":1:"}, {"1 axis LeftX 1.5\n", "-1 to 1"},
        {"1 axis Wheel 0.5\n", "Wheel"},      {"20 down 1 2\n10 up 1 2\n", ":2: frame 10 comes after frame 20"},
    };
    Engine engine;
    InputSystem::Install(engine, Options());
    for (const auto& [text, needle] : cases) {
        SCOPED_TRACE(text);
        auto file = WriteScript(text);
        try {
            ScriptedInput::Load(file);
            FAIL() << "no error";
        } catch (const InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(needle), std::string::npos) << e.what();
        }
        EXPECT_EQ(ScriptedInput::pendingCount(), 0u) << "a bad script adds nothing";
    }
}

TEST_F(ScriptedInputTest, ABadLineIsQuotedWithItsBytesEscaped) {
    Engine engine;
    InputSystem::Install(engine, Options());
    auto file = WriteScript("1 key \x1b[2J\x07\xff\n");
    try {
        ScriptedInput::Load(file);
        FAIL() << "no error";
    } catch (const InputScriptError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("'1 key \\x1b[2J\\x07\\xff'"), std::string::npos) << what;
        EXPECT_EQ(what.find('\x1b'), std::string::npos) << "a raw escape byte reaches the terminal";
    }
}

TEST_F(ScriptedInputTest, MissingFileFailsInstall) {
    Engine engine;
    EXPECT_THROW(InputSystem::Install(engine, Options("/nonexistent/input.txt")), InputScriptError);
}

TEST_F(ScriptedInputTest, ProgrammaticEventsUseTheSamePath) {
    Engine engine;
    InputSystem::Install(engine, Options());
    ScriptedInput::Add(2, ScriptedEvent::Down({3, 4}));
    engine.Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    engine.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Queued during a frame (as a bot in Update would): seen in the next frame's input step.
    ScriptedInput::Queue(ScriptedEvent::Up({9, 9}));
    EXPECT_TRUE(Input::GetMouseButton(0));
    engine.Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(9, 9, 0));
    // A frame already past is fed at once rather than lost.
    ScriptedInput::Add(1, ScriptedEvent::KeyTap(Key::Space));
    engine.Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_EQ(ScriptedInput::pendingCount(), 0u);
}

// Every kind of line reads back to the event it was written from, bit for bit.
TEST_F(ScriptedInputTest, EveryEventFormatsToALineThatReadsBackTheSame) {
    using Type = ScriptedEvent::Type;
    const std::vector<ScriptedEvent> events = {
        ScriptedEvent::Down({304.71405f, 567.88934f}),
        ScriptedEvent::Move({0.1f, 959.999f}),
        ScriptedEvent::Up({270, 300.75f}),
        ScriptedEvent::KeyTap(Key::F12),
        ScriptedEvent::KeyPress(Key::Space),
        ScriptedEvent::KeyRelease(Key::Num3),
        ScriptedEvent::KeyPress(Key::W),
        ScriptedEvent::Finger(Type::FingerDown, 2, {1.5f, 2.25f}),
        ScriptedEvent::Finger(Type::FingerMove, 0, {3, 4}),
        ScriptedEvent::Finger(Type::FingerUp, 1, {5, 6}),
        ScriptedEvent::Pad(PadButton::A, true),
        ScriptedEvent::Pad(PadButton::RightShoulder, false),
        ScriptedEvent::Axis(PadAxis::LeftY, -0.33334f),
    };
    std::string text;
    for (size_t i = 0; i < events.size(); ++i)
        text += ScriptedInput::FormatLine(static_cast<int>(i) + 1, events[i]) + "\n";
    SCOPED_TRACE(text);
    Engine engine;
    InputSystem::Install(engine, Options());
    std::vector<ScriptedEvent> seen;
    InputFeed::SetListener("test", [&seen](const ScriptedEvent& e) { seen.push_back(e); });
    ScriptedInput::LoadText(text);
    for (size_t i = 0; i < events.size(); ++i)
        engine.Frame();
    InputFeed::SetListener("test", {});
    ASSERT_EQ(seen.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(ScriptedInput::FormatLine(1, seen[i]), ScriptedInput::FormatLine(1, events[i]));
        EXPECT_EQ(seen[i].position, events[i].position);
        EXPECT_EQ(seen[i].value, events[i].value);
    }
}

TEST_F(ScriptedInputTest, HeldKeysAndControllerButtonsStayUntilReleased) {
    Engine engine;
    InputSystem::Install(engine, Options());
    ScriptedInput::LoadText("1 keydown Left\n1 pad A down\n1 axis LeftX -0.5\n3 keyup Left\n3 pad A up\n");
    engine.Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Left));
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftX), -0.5f);
    engine.Frame();
    EXPECT_TRUE(Input::GetKey(Key::Left));
    EXPECT_FALSE(Input::GetKeyDown(Key::Left));
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    engine.Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Left));
    EXPECT_FALSE(Input::GetKey(Key::Left));
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::A));
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftX), -0.5f) << "an axis keeps its last value";
}

} // namespace

namespace {

TEST(InputSystemInstall, KeepsTheScreenSizeTheWindowSet) {
    Input::SetScreenSize({1080, 1920});
    Engine engine;
    InputSystem::Install(engine, Options());
    EXPECT_EQ(Input::screenSize(), glm::ivec2(1080, 1920));
}

} // namespace
