#include "engine/core/Engine.h"
#include "FullDisk.h"
#include "TestSandbox.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/InputSystem.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace bf;

namespace {

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine = std::make_unique<Engine>();
        InputSystem::Install(*engine); // reads SDL events by default
        Input::SetScreenSize({540, 960});
    }
    void TearDown() override {
        engine.reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event Button(uint32_t type, uint8_t button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Finger(uint32_t type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event KeyEvent(uint32_t type, SDL_Keycode code, uint8_t repeat = 0,
                              SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = scancode;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event PadButtonEvent(uint32_t type, uint8_t button) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.which = 0;
        e.cbutton.button = button;
        e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    static SDL_Event PadAxisEvent(uint8_t axis, int16_t value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        return e;
    }
    static SDL_Event DeviceEvent(uint32_t type, int32_t which) {
        SDL_Event e{};
        e.type = type;
        e.cdevice.which = which;
        return e;
    }
    // One key down for a frame, then up.
    void Tap(SDL_Keycode code) {
        Push(KeyEvent(SDL_KEYDOWN, code));
        engine->Frame();
        Push(KeyEvent(SDL_KEYUP, code));
    }

    std::unique_ptr<Engine> engine;
};

TEST_F(SdlInputTest, MouseYIsFlippedToBottomLeft) {
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 60));
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 900, 0));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 200;
    motion.motion.y = 960;
    Push(motion);
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 960));
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 200, 960));
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(200, 0, 0));
}

TEST_F(SdlInputTest, FingersBecomeTouchesInPixels) {
    Push(Finger(SDL_FINGERDOWN, 123456789, 0.25f, 0.25f));
    engine->Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0) << "SDL's finger ids are mapped to small ones";
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(135, 720));
    Push(Finger(SDL_FINGERDOWN, 987, 0.5f, 0.5f));
    Push(Finger(SDL_FINGERMOTION, 123456789, 0.5f, 0.0f));
    engine->Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(270, 960));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Push(Finger(SDL_FINGERUP, 123456789, 0.5f, 0.0f));
    engine->Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    engine->Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(SdlInputTest, TouchesMadeUpFromTheMouseAreIgnored) {
    Push(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    engine->Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, KeysIncludingBackAndFunctionKeys) {
    const std::vector<std::pair<SDL_Keycode, Key>> cases = {
        {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_F1, Key::F1},       {SDLK_F3, Key::F3},
        {SDLK_F11, Key::F11},       {SDLK_F12, Key::F12},        {SDLK_SPACE, Key::Space}, {SDLK_RETURN, Key::Return},
    };
    for (const auto& [code, key] : cases) {
        SCOPED_TRACE(SDL_GetKeyName(code));
        Push(KeyEvent(SDL_KEYDOWN, code));
        engine->Frame();
        EXPECT_TRUE(Input::GetKeyDown(key));
        Push(KeyEvent(SDL_KEYDOWN, code, 1)); // auto-repeat
        engine->Frame();
        EXPECT_FALSE(Input::GetKeyDown(key));
        EXPECT_TRUE(Input::GetKey(key));
        Push(KeyEvent(SDL_KEYUP, code));
        engine->Frame();
        EXPECT_FALSE(Input::GetKey(key));
    }
}

TEST_F(SdlInputTest, DesktopKeysArrowsWasdDigitsAndRestart) {
    struct Case {
        SDL_Keycode code;
        SDL_Scancode scancode;
        Key key;
    };
    const std::vector<Case> cases = {
        {SDLK_UP, SDL_SCANCODE_UP, Key::Up},          {SDLK_DOWN, SDL_SCANCODE_DOWN, Key::Down},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, Key::Left},    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, Key::Right},
        {SDLK_r, SDL_SCANCODE_R, Key::R},             {SDLK_1, SDL_SCANCODE_1, Key::Num1},
        {SDLK_2, SDL_SCANCODE_2, Key::Num2},          {SDLK_3, SDL_SCANCODE_3, Key::Num3},
        {SDLK_4, SDL_SCANCODE_4, Key::Num4},          {SDLK_KP_4, SDL_SCANCODE_KP_4, Key::Num4},
        {SDLK_w, SDL_SCANCODE_W, Key::W},             {SDLK_s, SDL_SCANCODE_S, Key::S},
        // WASD go by place: on an AZERTY keyboard the key in W's place types 'z'.
        {SDLK_z, SDL_SCANCODE_W, Key::W},             {SDLK_q, SDL_SCANCODE_A, Key::A},
        {SDLK_d, SDL_SCANCODE_D, Key::D},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Input::KeyName(c.key));
        Push(KeyEvent(SDL_KEYDOWN, c.code, 0, c.scancode));
        engine->Frame();
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        Push(KeyEvent(SDL_KEYUP, c.code, 0, c.scancode));
        engine->Frame();
        EXPECT_TRUE(Input::GetKeyUp(c.key));
        EXPECT_FALSE(Input::GetKey(c.key));
    }
    Tap(SDLK_3);
    EXPECT_EQ(InputActions::ammoPicked(), 3);
    Tap(SDLK_r);
    EXPECT_TRUE(InputActions::restartPressed());
    engine->Frame();
    EXPECT_FALSE(InputActions::restartPressed());
    EXPECT_EQ(InputActions::ammoPicked(), 0);
}

TEST_F(SdlInputTest, ControllerButtonsAndSticks) {
    const std::vector<std::pair<uint8_t, PadButton>> buttons = {
        {SDL_CONTROLLER_BUTTON_A, PadButton::A},
        {SDL_CONTROLLER_BUTTON_B, PadButton::B},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    };
    for (const auto& [sdl, button] : buttons) {
        SCOPED_TRACE(Input::PadButtonName(button));
        Push(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, sdl));
        engine->Frame();
        EXPECT_TRUE(Input::GetPadButtonDown(button));
        Push(PadButtonEvent(SDL_CONTROLLERBUTTONUP, sdl));
        engine->Frame();
        EXPECT_TRUE(Input::GetPadButtonUp(button));
    }
    Push(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    Push(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, -32768));
    engine->Frame();
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftX), 1.0f);
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftY), 1.0f) << "SDL's stick pushed up reads negative; ours positive";

    Push(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    engine->Frame();
    EXPECT_EQ(InputActions::ammoStep(), 1);
    Push(PadButtonEvent(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    Push(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    engine->Frame();
    EXPECT_EQ(InputActions::ammoStep(), -1);
}

// A controller pulled out mid-shot must not leave the shot held or the aim drifting.
TEST_F(SdlInputTest, AControllerRemovedAtRunTimeLetsGoOfEverything) {
    Push(DeviceEvent(SDL_CONTROLLERDEVICEADDED, 0)); // no such device here: a warning, no harm
    Push(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    Push(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 20000));
    engine->Frame();
    ASSERT_TRUE(Input::GetPadButton(PadButton::A));
    ASSERT_TRUE(InputActions::fireHeld());
    ASSERT_TRUE(Input::GetMouseButton(0));
    Push(DeviceEvent(SDL_CONTROLLERDEVICEREMOVED, 0));
    engine->Frame();
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0.0f);
    EXPECT_FALSE(InputActions::fireHeld());
    EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "the shot it held is released";
}

// Space (or A) holds the game's pointer at the aim point; arrows (or the stick) drag it.
TEST_F(SdlInputTest, FireHoldsThePointerAtTheAimPointAndKeysDragIt) {
    const float step = InputActions::cAimSpeed * 960.0f / 60.0f; // pixels a 1/60 s frame
    Push(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(glm::vec2(Input::mousePosition()), glm::vec2(270, 480)) << "the aim point starts at the centre";
    Push(KeyEvent(SDL_KEYDOWN, SDLK_RIGHT));
    engine->Frame();
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_NEAR(Input::mousePosition().x, 270 + 2 * step, 1e-3);
    Push(KeyEvent(SDL_KEYUP, SDLK_RIGHT));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_w, 0, SDL_SCANCODE_W));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_d, 0, SDL_SCANCODE_D));
    engine->Frame();
    EXPECT_NEAR(Input::mousePosition().x, 270 + 2 * step + step / std::sqrt(2.0f), 1e-3) << "diagonals are not faster";
    EXPECT_NEAR(Input::mousePosition().y, 480 + step / std::sqrt(2.0f), 1e-3);
    Push(KeyEvent(SDL_KEYUP, SDLK_w, 0, SDL_SCANCODE_W));
    Push(KeyEvent(SDL_KEYUP, SDLK_d, 0, SDL_SCANCODE_D));
    Push(KeyEvent(SDL_KEYUP, SDLK_SPACE));
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(InputActions::fireHeld());
    glm::vec2 released(Input::mousePosition());
    EXPECT_EQ(released, InputActions::aimPoint());

    // The mouse moving by itself takes the aim point with it.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 950;
    Push(motion);
    engine->Frame();
    EXPECT_EQ(InputActions::aimPoint(), glm::vec2(10, 10));
    // Held left at the edge: the aim point stays on the screen.
    Push(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
    engine->Frame();
    engine->Frame();
    EXPECT_EQ(InputActions::aimPoint().x, 0.0f);
}

TEST_F(SdlInputTest, TheStickAimsOutsideItsDeadZoneAndAFires) {
    Push(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 3000)); // inside the dead zone
    engine->Frame();
    EXPECT_EQ(InputActions::aimPoint(), glm::vec2(270, 480));
    Push(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    Push(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 0));
    Push(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, 32767)); // pulled fully down
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::mousePosition().y, 480 - InputActions::cAimSpeed * 960.0f / 60.0f, 1e-3);
    Push(PadButtonEvent(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, ControllerBIsTheBackKey) {
    Push(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
    engine->Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(InputActions::backPressed());
    engine->Frame();
    EXPECT_FALSE(InputActions::backPressed()) << "held, it went back once";
    Push(PadButtonEvent(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B));
    engine->Frame();
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

struct Snapshot {
    bool mouseDown, mouseHeld, mouseUp, space, left, padA;
    glm::vec2 mouse;
    float stick;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
            Input::GetKey(Key::Space),     Input::GetKey(Key::Left),   Input::GetPadButton(PadButton::A),
            glm::vec2(Input::mousePosition()), Input::GetPadAxis(PadAxis::LeftY)};
}

// What SDL delivered is written at its frames, and the file plays the same frames back.
TEST_F(SdlInputTest, ARecordedRunPlaysBackFrameForFrame) {
    auto file = test::TestSandbox::Current().dataFolder() / "record.txt";
    std::filesystem::create_directories(file.parent_path());
    InputRecorder::Start(file, "test run");
    std::vector<std::vector<SDL_Event>> script(12); // script[i]: the events of frame i + 1
    script[1] = {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 60)};
    script[2] = {[] {
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.x = 120;
        m.motion.y = 90;
        return m;
    }()};
    script[3] = {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 90), KeyEvent(SDL_KEYDOWN, SDLK_SPACE)};
    script[4] = {KeyEvent(SDL_KEYDOWN, SDLK_LEFT)};
    script[6] = {KeyEvent(SDL_KEYUP, SDLK_LEFT), PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, -16000)};
    script[7] = {KeyEvent(SDL_KEYUP, SDLK_SPACE), PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)};
    script[9] = {PadButtonEvent(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)};
    std::vector<Snapshot> live;
    for (const auto& events : script) {
        for (const SDL_Event& e : events)
            Push(e);
        engine->Frame();
        live.push_back(Take());
    }
    InputRecorder::Stop();
    engine.reset();

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("5 keydown Left\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("10 pad A up\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("# end of run at frame 12"), std::string::npos) << text.str();

    Engine replay;
    InputSystem::Options options;
    options.sdl = false;
    options.script = file;
    InputSystem::Install(replay, options);
    for (size_t frame = 0; frame < live.size(); ++frame) {
        replay.Frame();
        EXPECT_TRUE(Take() == live[frame]) << "frame " << frame + 1;
    }
}

TEST_F(SdlInputTest, ARecordThatCannotBeWrittenSaysSo) {
    EXPECT_THROW(InputRecorder::Start("/nonexistent/folder/record.txt", "x"), InputScriptError);
    EXPECT_FALSE(InputRecorder::recording());
}

TEST_F(SdlInputTest, ARecordOntoAFullDeviceIsRefusedAtTheStart) {
    try {
        InputRecorder::Start("/dev/full", "x");
        FAIL() << "started";
    } catch (const InputScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(InputRecorder::recording());
}

// The disk fills during the run: the record stops there, and the close says it is incomplete.
TEST_F(SdlInputTest, ARecordThatRunsOutOfDiskFailsAtTheClose) {
    auto file = test::TestSandbox::Current().dataFolder() / "record.txt";
    std::filesystem::create_directories(file.parent_path());
    InputRecorder::Start(file, "test run");
    {
        test::FullDisk full(std::filesystem::file_size(file));
        Push(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
        engine->Frame();
        Push(KeyEvent(SDL_KEYUP, SDLK_LEFT));
        engine->Frame();
    }
    EXPECT_FALSE(InputRecorder::Stop());
    EXPECT_NE(InputRecorder::failure().find("File too large"), std::string::npos) << InputRecorder::failure();
    EXPECT_EQ(InputRecorder::eventCount(), 0);
}

} // namespace
