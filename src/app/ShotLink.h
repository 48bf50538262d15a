#pragma once

#include "app/ReplayCode.h"
#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bf::app {

class LevelOutcome;

/// Shot links: keeps the input of the level in play and makes a replay code of it, at the
/// level's end (`--share`: the log line `replay code: CODE`) or from the victory card's SHARE;
/// or plays a code back (`--replay CODE`) from the level's start, under a "replay" band, and
/// ends the run when the level ends as the original did.
class ShotLink : public Behaviour {
public:
    /// What the level of this run is when its scene is no numbered level: a fort's code or a day.
    struct Level {
        ReplayCode::LevelKind kind = ReplayCode::LevelKind::Scene;
        std::string name;
    };

    /// Keeps the input of every level of the run for its codes; `share` logs one at each level's end.
    static ShotLink& CreateRecorder(LevelOutcome& outcomes, uint32_t seed, Level fort, bool share);
    /// Plays `code` back in a run started on its level and seed.
    static ShotLink& CreatePlayer(LevelOutcome& outcomes, const ReplayCode& code);
    /// The link keeper of this run, or null.
    static ShotLink* mInstance;

    void Update() override;
    void OnDestroy() override;

    /// The code of the level in play up to this frame; empty when no level is under way or the
    /// run keeps no input (the reason logged).
    std::string CodeNow() const;
    /// The victory card's SHARE: in the browser the page's link with `?replay=CODE` goes to the
    /// clipboard; natively the `replay code:` line is printed and written to `shared/` in the
    /// data folder. Either way a note says what happened.
    void Share();
    /// Writes `code` to a file of its own in `shared/` under `dataFolder` and keeps the newest
    /// `keep`. Returns the file; throws std::system_error when it cannot be written.
    static std::filesystem::path Keep(const std::filesystem::path& dataFolder, const std::string& code, int keep);
    /// True while a code is being played back.
    bool playing() const { return mPlayer != nullptr; }
    /// True when the code's level never started.
    bool failed() const { return mFailed; }

    /// A level attempt started (its first frame): recording starts, or the code's input is due.
    void OnBegin();
    /// A decided level attempt ended with its outcome `line`.
    void OnEnd(const std::string& line);

private:
    ReplayCode MakeCode(int endFrame) const;
    void ShowBand(bool shown);

    LevelOutcome* mOutcomes = nullptr;
    uint32_t mSeed = 0;
    Level mFort;
    bool mShareAtEnd = false;
    std::unique_ptr<ReplayCode> mPlayer; // the code played back
    bool mInLevel = false;
    bool mPlayedLevel = false;
    bool mFailed = false;
    int mBeginFrame = 0;
    glm::ivec2 mScreen{0};
    double mStepPhase = 0.0; // the world's clock at the level's first frame
    std::string mScene;
    std::vector<ReplayCode::Event> mEvents;
    bool mOverflow = false; // more events than a code can hold
};

} // namespace bf::app
