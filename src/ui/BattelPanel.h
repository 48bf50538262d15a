#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <string>

namespace bf {

class GameObject;
class Image;
class ModelContrller;
class Text;

/// The battle HUD: level numbers and the progress bar; ends a level in either direction. The
/// bar shows the level referee's progress and stays idle once the level is won.
class BattelPanel : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The progress bar (filled image).
    Ref<Image> mPass_per;
    /// The current level number.
    Ref<Text> mLevelText;
    /// The next level number.
    Ref<Text> mNextLevelText;
    /// The current level, read from the account.
    int mLevel = 0;
    /// The replay button, shown once there is a shot to play back.
    Ref<GameObject> mReplayButton;
    /// The structure of the loaded level; it registers itself when it starts (the bar itself
    /// follows the level's referee).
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
    /// The same, offering no interstitial (a fort from the editor or the map starts at once).
    void ReloadWithoutAd();
    /// Moves on to the next level after a victory or a skip.
    void NextLevel();

    /// The "Victory" addition: "level:L,bulletcount:" + single, four, laser, pierce.
    static std::string VictoryAddition(int level, int single, int four, int laser, int pierce);
};

} // namespace bf
