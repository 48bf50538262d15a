#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <string>

namespace bf {

class GameObject;
class Image;
class ModelContrller;
class Text;

/// The battle HUD: level numbers and the progress bar; ends a level in either direction.
class BattelPanel : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Share of the starting blocks that must come loose to fill the bar.
    static constexpr float cWinShare = 0.6f;

    /// The progress bar (filled image).
    Ref<Image> mPass_per;
    /// The current level number.
    Ref<Text> mLevelText;
    /// The next level number.
    Ref<Text> mNextLevelText;
    /// The current level, read from the account.
    int mLevel = 0;
    /// The level is won; the progress step is idle while set.
    bool mIsWin = false;
    /// The replay button, shown once there is a shot to play back.
    Ref<GameObject> mReplayButton;
    /// The structure of the loaded level; it registers itself when it starts.
    Ref<ModelContrller> mModelContrller;

    void Start() override;
    void Update() override;

    /// Reads the level and fills the two level texts.
    void UpdateInfoLevel();
    /// Hides the home panel and shows this panel.
    void ShowPanel();
    /// Hides this panel.
    void ShotPanel();
    /// Restarts the current level.
    void ReloadLevel();
    /// Moves on to the next level after a victory or a skip.
    void NextLevel();

    /// (b − r) / (b × 0.6) in single precision: progress with b starting and r standing blocks.
    static float Progress(int brickCount, int standing);
    /// The "Victory" addition: "level:L,bulletcount:" + single, four, laser, pierce.
    static std::string VictoryAddition(int level, int single, int four, int laser, int pierce);
};

} // namespace bf
