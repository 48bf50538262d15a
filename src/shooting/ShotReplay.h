#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "shooting/ShotTrace.h"
#include "structure/BlastEffects.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace bf {

class Camera;
class Canvas;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class ReplayCamera;
class ReplayFrames;
class ShotRecorder;
class Text;
class TraceCursor;

/// Plays the last shot back: the flight at normal speed, then a quarter speed from just before
/// the impact, with the flash, debris and dust of each blast, and back to normal speed for the
/// rest of the fall. It may start as soon as the first blast has happened, while the shot is
/// still being recorded: the replay runs behind the recording. The recorded poses go to
/// display-only copies of the bodies (meshes with no body or collider) while the real ones are
/// hidden, and the camera draws from the replay's own path while its object stays put, so every
/// query and the simulation run on untouched underneath. A tap anywhere ends it and puts back
/// the view, the interface and the hidden meshes as they were.
class ShotReplay : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The replay of the main UI, or null.
    static ShotReplay* mInstance;

    /// Replay time per second around the impact: from `cSlowLead` seconds before the first
    /// blast until `cSlowAfter` seconds after it, then back to normal over `cRampSeconds`.
    static constexpr float cSlowSpeed = 0.25f;
    static constexpr float cSlowLead = 0.3f;
    static constexpr float cSlowAfter = 1.2f;
    static constexpr float cRampSeconds = 0.4f;
    /// Seconds the last picture stays before the replay ends by itself.
    static constexpr float cHoldSeconds = 1.5f;

    /// Replay seconds per second at `traceTime` seconds after the release, for a shot whose
    /// first blast came `impact` seconds after it (none: normal speed throughout).
    static float SpeedAt(float traceTime, std::optional<float> impact);
    /// Late in the frame: the copies and the view are set after everything else has moved.
    static constexpr int cExecutionOrder = 1000;

    ShotReplay();
    ~ShotReplay() override;

    /// The full-screen layer shown while playing: it takes every tap.
    Ref<GameObject> mOverlay;
    /// The caption of the overlay.
    Ref<Text> mLabel;
    /// The interface hidden while playing.
    Ref<Canvas> mInterface;

    /// True while a replay plays: gameplay input is not taken.
    static bool IsPlaying() { return mInstance != nullptr && mInstance->mPlaying; }
    /// True when the last shot has blasted (or played out) and nothing plays.
    static bool CanPlay();

    /// Plays the last shot back.
    void Play();
    /// Plays it back and saves it as pictures in the data folder.
    void Save();
    /// Ends the replay and puts everything back.
    void Stop();

    /// Seconds after the release the replay shows.
    float traceTime() const { return mClock; }
    /// Pictures written by the running or last save.
    int savedFrames() const { return mSavedFrames; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Ghost {
        Ref<GameObject> object;
        uint32_t body = 0;
        ShotTrace::Part part;
    };

    bool Begin();
    void BuildGhosts(const ShotTrace& trace);
    void HideLiveEffects();
    void PlayBlasts(float until);
    void Show();
    void Capture();
    void EndSave();

    bool mPlaying = false;
    float mClock = 0.0f;
    std::unique_ptr<TraceCursor> mCursor;
    std::unique_ptr<ReplayCamera> mCameraPlan;
    std::unique_ptr<ReplayFrames> mFrames;
    std::vector<Ghost> mGhosts;
    std::vector<Ref<MeshRenderer>> mHidden;
    std::vector<Ref<ParticleSystem>> mHiddenEffects;
    Ref<GameObject> mEffectsObject;
    BlastEffects::Systems mEffects;
    size_t mNextBlast = 0;
    float mSpeed = 1.0f;
    float mHeldFor = 0.0f;
    Ref<ShotRecorder> mRecorder;
    Ref<Camera> mCamera;
    bool mInterfaceWasOn = false;
    int mSavedFrames = 0;
};

} // namespace bf
