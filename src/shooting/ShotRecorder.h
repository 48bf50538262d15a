#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "shooting/ShotTrace.h"

#include <memory>
#include <vector>

namespace bf {

class GameObject;
class Rigidbody;
class Transform;

/// Keeps the trace of the level's last shot: from the release, every frame, the poses of the
/// blocks and projectiles that moved, until nothing has moved for a while, the time cap or the
/// budget. It only reads poses; the level plays the same with or without it.
class ShotRecorder : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The recorder of the loaded level, or null.
    static ShotRecorder* mInstance;

    /// Seconds without motion after which the structure counts as settled.
    static constexpr float cSettleSeconds = 0.6f;
    /// Smallest move (metres) and turn (1 − |cos half-angle|) that count as motion.
    static constexpr float cMinMove = 0.001f;
    static constexpr float cMinTurn = 1e-6f;
    /// Below this height (metres; the ground is at 0) a body has fallen off the world: it
    /// leaves the trace as gone instead of keeping it awake for ever.
    static constexpr float cLostHeight = -5.0f;

    ShotRecorder();
    ~ShotRecorder() override;

    /// A press began: its first launch starts a new trace (the press may still fire nothing).
    static void ArmNewShot();
    /// A projectile left the cannon: it starts a trace, or joins the one of its shot.
    static void OnLaunch(GameObject& projectile);

    /// A blast of the shot being taken: the replay shows its flash, debris and dust.
    static void OnBlast(const glm::vec3& point, const glm::vec3& normal, const glm::vec4& colour, float radius);

    /// The last shot's trace (empty before the first shot).
    const ShotTrace& trace() const { return *mTrace; }
    /// True from a release until the structure settles.
    bool recording() const { return mRecording; }
    /// Stops taking samples; the trace stays as it is.
    void Finish() { mRecording = false; }
    /// Projectiles of the last shot still on their way: not yet retired, above the lost height
    /// and moving faster than `cFlightSpeed`.
    int ProjectilesInFlight() const;
    /// Speed (m/s) below which a projectile has come to a stop.
    static constexpr float cFlightSpeed = 0.5f;
    /// The live object of a body of the trace; null once it is gone.
    GameObject* Live(size_t body) const;

    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Tracked {
        Ref<Transform> transform;
        Ref<Rigidbody> body;
        TracePose last;
        int index = -1; // in the trace; -1 until it first moves
        bool hidden = false;
        bool ball = false;
    };

    void Begin();
    void FindBlocks();
    void Sample();
    bool Check(Tracked& tracked, float now);
    int Join(Tracked& tracked, float since);

    std::unique_ptr<ShotTrace> mTrace;
    std::vector<Tracked> mBlocks;
    std::vector<Tracked> mBalls;
    std::vector<Ref<Transform>> mLive;   // by body of the trace
    std::vector<ShotTrace::Move> mMoves; // scratch of one sample
    std::vector<ShotTrace::Part> mParts; // scratch of one body
    Ref<Object> mStructure;              // the structure the block list was read from
    bool mRecording = false;
    bool mArmed = false;
    float mStart = 0.0f;
    float mLastMotion = 0.0f;
};

} // namespace bf
