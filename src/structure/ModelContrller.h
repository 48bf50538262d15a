#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "structure/BlockSettling.h"

#include <string>
#include <vector>

namespace bf {

class HitBox;
class HitBoxContrller;

/// The structure of a level: switches its blocks on at start, counts them, keeps the list of
/// blocks still standing, releases groups down the list and ends the level as won.
class ModelContrller : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The structure of the loaded level; set by the constructor, cleared when destroyed.
    static ModelContrller* mInstance;

    ModelContrller();
    ~ModelContrller() override;

    /// The blocks still standing; each block removes itself when it is unlocked.
    std::vector<Ref<HitBox>> mHitbox;
    /// The groups, in release order.
    std::vector<Ref<HitBoxContrller>> mHitBoxContrller;
    /// Number of blocks the structure had when the level started.
    int mBrickCount = 0;
    /// Block settings carried as configuration; the blocks' own bodies decide.
    std::string mBoxMat;
    float mBoxRigibodyMass = 30.0f;
    float mBoxRigibodyDrag = 0.0f;
    float mBoxRigibodyAngularDrag = 0.05f;

    void Start() override;
    /// Its blocks settle themselves from now on, and the level's referee lets it go.
    void OnDestroy() override;

    /// Switches every block's behaviour on, counts them and tells the level's referee.
    void GetDownBox();
    /// Releases `hitBoxContrller` and every group after it in `mHitBoxContrller`.
    void UpdateInfo(HitBoxContrller* hitBoxContrller);
    /// Ends the level as won (victory screen, the referee told); releases nothing.
    void UnlockInAll();

    /// The after-update step of the structure's started blocks, run in one pass.
    BlockSettling& Settling() { return mSettling; }

    /// Takes a block off `mHitbox` (first entry only); nothing when it is not listed.
    void RemoveStanding(HitBox& block);

    /// While one lives, blocks taken off `mHitbox` leave it in one pass when the last one ends.
    class Batch {
    public:
        explicit Batch(ModelContrller* model);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Ref<ModelContrller> mModel;
    };

private:
    void FlushRemovals();

    BlockSettling mSettling{*this};
    int mBatchDepth = 0;
    std::vector<HitBox*> mPendingRemovals;
};

} // namespace bf
