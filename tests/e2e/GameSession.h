#pragma once

// The whole game in one test: a session started at a level scene, stepped frame by frame,
// and played through the real input path (scripted presses at screen points).
#include "TestSandbox.h"
#include "app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "flow/LevelReferee.h"
#include "flow/LoadingUI.h"
#include "shooting/PlayerControl.h"
#include "shooting/TouchManager.h"
#include "structure/ModelContrller.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace bf::test {

/// The window of the offscreen sessions: half the phone's size each way, so Mesa fills a quarter
/// of the pixels, with the same layout (the canvas scales with the width). Their checks look at
/// what is drawn, never at the light: they go without shadows.
constexpr std::array<int, 2> cOffscreenWindow{270, 480};

/// Makes an offscreen session's frames as cheap as its checks allow (see `cOffscreenWindow`).
inline void DrawCheaply(app::Options& options) {
    if (options.offscreen)
        options.window = cOffscreenWindow;
}
/// The other half of `DrawCheaply`, once the session's renderer exists. Under the sanitizers
/// the frames between the checks also go undrawn (every check draws its own picture): there
/// the tests look for faults in the game's code, and the optimised build draws every frame.
inline void DrawWithoutShadows() {
    Renderer* renderer = Renderer::Current();
    if (renderer == nullptr)
        return;
    renderer->settings.shadows = false;
#if defined(__SANITIZE_ADDRESS__)
    renderer->drawEveryFrame = false;
#else
    renderer->drawEveryFrame = true; // even where the bot plays
#endif
}

class GameSession : public ::testing::Test {
protected:
    static constexpr int cFrameCap = 3000;

    void Start(const std::string& name, bool offscreen, const std::string& level = "Level_01") {
        Log::SetEcho(false);
        Log::ClearHistory();
        app::Options options;
        mDataDir = (TestSandbox::Current().dataFolder() / name).string();
        options.dataDir = mDataDir;
        options.contentDir = BF_SOURCE_DIR;
        options.scene = level;
        options.seed = 11;
        options.headless = !offscreen;
        options.offscreen = offscreen;
        DrawCheaply(options);
        mWindow = options.window;
        mSession = std::make_unique<app::Session>(options);
        DrawWithoutShadows();
        mSession->Start();
        RunUntil([] {
            return PlayerControl::mInstance != nullptr && ModelContrller::mInstance != nullptr && LoadingUI::mInstance != nullptr &&
                   !LoadingUI::mInstance->gameObject().activeSelf();
        });
        ASSERT_NE(PlayerControl::mInstance, nullptr) << "the level did not load";
        Frames(10); // past the shot controller's Start
    }

    void TearDown() override {
        mSession.reset();
        Log::SetEcho(true);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            mSession->engine().Frame();
    }
    int RunUntil(const std::function<bool()>& done) {
        int frames = 0;
        while (!done() && frames < cFrameCap && Log::ErrorCount() == 0) {
            mSession->engine().Frame();
            ++frames;
        }
        return frames;
    }

    // A press and release, a few frames apart, as a finger does it.
    void Tap(glm::vec2 at) {
        ScriptedInput::Queue(ScriptedEvent::Down(at));
        Frames(3);
        ScriptedInput::Queue(ScriptedEvent::Up(at));
        Frames(2);
    }
    // One shot of the selected kind at a point: by default the middle of the first level's
    // wall, which wins it.
    void Shoot(glm::vec3 at = glm::vec3(0.0f, 2.0f, 20.0f)) { Tap(glm::vec2(Camera::main()->WorldToScreenPoint(at))); }
    // The fourth level's gate between its towers: it comes down, the towers stand, no victory.
    static constexpr glm::vec3 cGate{0.0f, 4.0f, 21.0f};
    // Its gate beside the opening, low: a part of it comes down at once, no victory.
    static constexpr glm::vec3 cGatePost{-2.0f, 1.5f, 20.5f};
    static glm::vec2 CentreOf(const GameObject& object) {
        auto corners = object.GetComponent<RectTransform>()->GetWorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }
    static int Shots() { return LevelReferee::Current().Shots(); }
    // The middle of the session's screen: a tap there ends a replay.
    glm::vec2 Middle() const { return glm::vec2(static_cast<float>(mWindow[0]), static_cast<float>(mWindow[1])) * 0.5f; }

    std::unique_ptr<app::Session> mSession;
    std::string mDataDir;
    std::array<int, 2> mWindow{};
};

} // namespace bf::test
