#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace bf {

class GameObject;
class HouseAdNetwork;
class Image;
class Text;

/// What the house-ad network puts on screen, over the game: the banner strip at the bottom,
/// the full-screen interstitial and rewarded video with their close buttons, and the
/// diagnostic screen. It counts the full-screen ad's time and passes the player's taps on.
class HouseAdOverlay : public Behaviour {
public:
    /// Canvas order of the overlay: above every screen of the game.
    static constexpr int cSortingOrder = 1000;
    /// Height of the banner strip along the bottom edge, in reference units (720x1280, as
    /// the game's canvases); every screen of the game is laid out above it.
    static constexpr float cBannerHeight = 110.0f;

    /// The network whose state is drawn; the overlay goes away with it.
    void Bind(std::weak_ptr<HouseAdNetwork> network);
    void Update() override;

    /// The widgets, for tests and tools that tap them as a player would.
    GameObject* banner() const { return mBanner; }
    GameObject* fullScreen() const { return mFullScreen; }
    GameObject* closeButton() const { return mClose; }
    GameObject* skipButton() const { return mSkip; }
    GameObject* debugger() const { return mDebugger; }
    GameObject* debuggerCloseButton() const { return mDebuggerClose; }
    Text* countdownText() const { return mCountdown; }
    Text* debuggerText() const { return mDebuggerLines; }

private:
    void Build();
    void Animate(float seconds);

    std::weak_ptr<HouseAdNetwork> mNetwork;
    GameObject* mBanner = nullptr;
    Image* mBannerImage = nullptr;
    GameObject* mFullScreen = nullptr;
    Text* mHeadline = nullptr;
    Text* mCountdown = nullptr;
    GameObject* mClose = nullptr;
    GameObject* mSkip = nullptr;
    GameObject* mBall = nullptr;
    std::vector<GameObject*> mBlocks;
    GameObject* mDebugger = nullptr;
    Text* mDebuggerLines = nullptr;
    GameObject* mDebuggerClose = nullptr;
};

} // namespace bf
