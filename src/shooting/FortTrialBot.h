#pragma once

#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace bf {

/// The bot that tries a fort before the player does: single balls through the real input
/// path at the lowest standing block in sight, the next once the last one's blocks have had
/// time to fall, until the bar is full or the single balls are spent. It lives beside the game
/// (kept across scene loads) and goes once it has said how it went.
class FortTrialBot : public Behaviour {
public:
    /// Frames after a release before the next look at the fort (the flight and the fall).
    static constexpr int cFramesPerShot = 300;
    /// Frames the fort stands before the first shot (the camera frames it, the shot controller starts).
    static constexpr int cFramesToStart = 30;
    /// Frames the fort's scene may take to come in, and the bot to play it, before it gives up.
    static constexpr int cLoadFrames = 60 * 60;
    static constexpr int cPlayFrames = 60 * 150;

    /// How it went: won or not, and the single balls it fired.
    std::function<void(bool won, int shots)> mDone;

    /// Puts a bot into the running game for the scene `scene`, now loading.
    static FortTrialBot& Create(const std::string& scene, std::function<void(bool won, int shots)> done);

    void Update() override;

private:
    void End(bool won);

    std::string mScene;
    int mFrames = 0;
    int mPlayFrames = 0;
    int mWait = 0;
    int mBlind = 0;
    bool mReleasePending = false;
    glm::vec2 mAim{0.0f};
    bool mEnded = false;
};

} // namespace bf
