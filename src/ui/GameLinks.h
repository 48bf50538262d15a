#pragma once

#include <functional>
#include <string>

namespace bf {

class TouchManager;

/// The calls of the screens into the battle rig and the platform services, each skipped
/// when its target is not present (a level scene without rig, a build without services).
class GameLinks {
public:
    /// The shot controller of the loaded level's rig, or null.
    static TouchManager* Shots();
    /// The shot counts of the loaded level: single, four, pierce, laser (zeros without rig).
    struct Counts {
        int single = 0, four = 0, pierce = 0, laser = 0;
    };
    static Counts ShotCounts();
    /// True while a level's battle rig exists.
    static bool HasRig();
    /// Selects ammunition kind `index` (1 to 4) on the shot controller; throws without one.
    static void SetType(int index);
    /// Refills the per-level shots (10 single, 8 four) and lets the lost level go on; throws without rig.
    static void RefillLevelShots();

    /// One tracking event with its addition.
    static void Track(const std::string& event, const std::string& addition);
    /// Also hands every tracking event of the screens to `listener` (tests, diagnostics); null stops it.
    static void SetTrackListener(std::function<void(const std::string& event, const std::string& addition)> listener);
    static void ShowInterstitial(bool isTrue);
    /// Starts the music track when the music switch is on.
    static void StartMusic();
    static void ShowAdDiagnostics();
    /// A rewarded video; without an ad manager the failure callback runs at once.
    static void ShowRewardVideo(std::function<void()> success, std::function<void()> failure,
                                std::function<void()> close, const std::string& fromWhere);
};

} // namespace bf
