#include "shooting/FortTrialBot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "flow/LevelReferee.h"
#include "flow/LoadingUI.h"
#include "flow/MainUI.h"
#include "shooting/PlayerControl.h"
#include "shooting/TouchManager.h"
#include "structure/BlockSight.h"
#include "structure/ModelContrller.h"

#include <fmt/format.h>

namespace bf {

FortTrialBot& FortTrialBot::Create(const std::string& scene, std::function<void(bool won, int shots)> done) {
    GameObject* host = GameObject::Create("FortTrialBot");
    SceneManager::DontDestroyOnLoad(host);
    auto* bot = host->AddComponent<FortTrialBot>();
    bot->mScene = scene;
    bot->mDone = std::move(done);
    Engine::SetExecutionOrder<FortTrialBot>(10000); // after the game has looked at this frame
    return *bot;
}

void FortTrialBot::Update() {
    if (mEnded)
        return;
    ++mFrames;
    const MainUI* flow = MainUI::mInstance;
    const bool loaded = flow != nullptr && flow->mCurrentStageName == mScene && ModelContrller::mInstance != nullptr &&
                        PlayerControl::mInstance != nullptr && Camera::main() != nullptr &&
                        (LoadingUI::mInstance == nullptr || !LoadingUI::mInstance->gameObject().activeSelf());
    if (!loaded) {
        if (mFrames > cLoadFrames) {
            Log::Warning(fmt::format("fort trial: the scene {} did not load", mScene));
            End(false);
        }
        mWait = cFramesToStart;
        return;
    }
    const LevelReferee& referee = LevelReferee::Current();
    if (mReleasePending) {
        ScriptedInput::Queue(ScriptedEvent::Up(mAim));
        mReleasePending = false;
        mWait = cFramesPerShot;
        return;
    }
    if (referee.Won()) {
        End(true);
        return;
    }
    if (++mPlayFrames > cPlayFrames || referee.Lost()) {
        Log::Info(referee.Lost() ? "fort trial: the single balls are spent" : "fort trial: out of time");
        End(false);
        return;
    }
    if (mWait > 0) {
        --mWait;
        return;
    }
    const TouchManager* shots = PlayerControl::mInstance->mTouchManager.get();
    if (shots != nullptr && shots->mSingleCount <= 0) {
        Log::Info("fort trial: no single balls left");
        End(false);
        return;
    }
    if (!BlockSight::LowestInSight(*ModelContrller::mInstance, *Camera::main(), mAim)) {
        // Blocks still falling may hide the rest for a moment.
        if (++mBlind > cFramesToStart) {
            Log::Warning("fort trial: no block in sight");
            End(false);
        }
        return;
    }
    mBlind = 0;
    // A screen over the battle (an ad, a note) takes the press: wait for it to go.
    if (EventSystem::RaycastAt(mAim) != nullptr)
        return;
    ScriptedInput::Queue(ScriptedEvent::Down(mAim));
    mReleasePending = true;
}

void FortTrialBot::End(bool won) {
    mEnded = true;
    const int shots = LevelReferee::Current().Shots();
    Log::Info(fmt::format("fort trial: {} with {} shots", won ? "won" : "not won", shots));
    auto done = std::move(mDone);
    Destroy(&gameObject());
    if (done)
        done(won, shots);
}

} // namespace bf
