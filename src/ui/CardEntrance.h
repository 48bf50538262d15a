#pragma once

#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace bf {

class GameObject;
class Image;
class Transform;

/// Holds the card of a screen back while the fall it would cover plays out, then brings it in.
/// The screen itself opens at once (its object is active, its logic, saves and coins run in
/// that frame); only what the player sees waits: the backdrop is clear and the card has no
/// size until the loose blocks are at rest or `cMaxWaitSeconds` of game time have passed, and
/// a tap anywhere skips the wait. The clear backdrop still takes every tap meanwhile.
class CardEntrance {
public:
    /// Game time per second while the final blow plays in slow motion, and for how long
    /// (seconds of frames, whatever the time scale).
    static constexpr float cSlowScale = 0.35f;
    static constexpr float cSlowSeconds = 1.0f;
    /// Game seconds after which the card comes whatever still moves.
    static constexpr float cMaxWaitSeconds = 2.5f;
    /// Game seconds the loose blocks must stay below `cRestSpeed` (m/s) and `cRestSpin` (rad/s)
    /// to count as at rest: a block at the top of its bounce is not.
    static constexpr float cRestSeconds = 0.3f;
    static constexpr float cRestSpeed = 0.3f;
    static constexpr float cRestSpin = 1.0f;
    /// Game seconds a shot's projectiles may fly before the failure's card stops waiting for them.
    static constexpr float cMaxFlightSeconds = 8.0f;
    /// With fixed frames the card comes in on a frame that falls where the opening frame fell
    /// between two physics steps (at most this many frames late), so whatever follows the
    /// card plays on the same steps as it would have without the wait.
    static constexpr int cMaxAlignFrames = 30;
    /// Seconds of frames the card takes to come in.
    static constexpr float cEnterSeconds = 0.25f;
    /// False: every card shows at once, with no slow motion (tools and comparisons).
    static bool sEnabled;

    /// What the card waits for.
    enum class Wait {
        Fall, ///< the loose blocks (a victory: the final blow plays in slow motion)
        Shot, ///< the last shot's projectiles, then the loose blocks (a failure)
    };

    CardEntrance() = default;
    ~CardEntrance();
    CardEntrance(const CardEntrance&) = delete;
    CardEntrance& operator=(const CardEntrance&) = delete;

    /// Holds the card of the (just opened) `panel` back; `onEnter` runs when it comes in.
    void Begin(GameObject& panel, Wait wait, std::function<void()> onEnter);
    /// One frame of the wait or of the card coming in; the panel calls it from its Update.
    void Update();
    /// Brings the card in now.
    void Enter();
    /// The screen closed: the card, the backdrop and the time scale go back at once.
    void Cancel();

    /// The card is held back.
    bool waiting() const { return mState == State::Waiting; }
    /// The card is in place (or nothing held it back).
    bool shown() const { return mState == State::Shown; }

    /// True when no loose block of the level's structure moves (none: true).
    static bool BlocksAtRest();
    /// True when a projectile of the last shot is still on its way (needs the shot recorder).
    static bool ShotInFlight();

private:
    enum class State { Idle, Waiting, Entering, Shown };
    struct Held {
        Ref<Transform> transform;
        glm::vec3 scale{1.0f};
    };

    void Hide();
    void Pose(float t);
    void EndSlowMotion();
    bool Tapped() const;
    bool OnTheOpeningPhase() const;

    State mState = State::Idle;
    Wait mWait = Wait::Fall;
    std::function<void()> mOnEnter;
    std::vector<Held> mHeld;
    Ref<Image> mBackdrop;
    float mBackdropAlpha = 1.0f;
    bool mSlowing = false;
    float mSlowLeft = 0.0f;
    float mWaited = 0.0f;
    float mFlown = 0.0f;
    float mStill = 0.0f;
    float mEntered = 0.0f;
    double mPhase = 0.0;
    bool mDue = false;
    int mDueFrames = 0;
    int mOpeningFrame = -1;
};

} // namespace bf
