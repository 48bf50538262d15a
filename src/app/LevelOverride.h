#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace bf {
struct LevelDescription;
}

namespace bf::app {

/// Plays one level scene inside the whole game: the game starts as usual (start-up, loading
/// screen, main UI with its HUD and screens), and the level flow is pointed at that scene
/// alone before it loads its first level. The saved level number is left as it is.
class LevelOverride : public Behaviour {
public:
    /// The level scene to play ("Level_05").
    std::string mScene;

    /// True for the names of level scenes, "Level_" and two digits.
    static bool IsLevelScene(const std::string& name);
    /// Puts the override into the running game (kept across scene loads).
    static LevelOverride& Create(const std::string& scene);

    /// Plays `fort` the same way, in the first level's scene with its description replaced,
    /// under the scene name "Fort".
    static LevelOverride& CreateFort(const LevelDescription& fort);
    /// Makes the scene "Fort" load as the first level's scene with `fort` in place of its own.
    static void RegisterFort(const LevelDescription& fort);

    void Update() override;
};

} // namespace bf::app
