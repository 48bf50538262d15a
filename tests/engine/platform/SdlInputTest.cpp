#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/InputSystem.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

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
    static SDL_Event KeyEvent(uint32_t type, SDL_Keycode code, uint8_t repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        return e;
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

} // namespace
