#pragma once

#include "engine/core/Subsystem.h"

#include <vector>

namespace bf {

class BlockSettling;
class Scene;

/// The settling passes of the structures of one scene, run by the frame loop once a frame at
/// the per-scene systems' place (after every LateUpdate), structure after structure in the order
/// they came. It goes with its scene.
class SettlingSystem : public Subsystem {
public:
    ~SettlingSystem() override;

    /// The scene's system, made on first use.
    static SettlingSystem& Of(Scene& scene);

    /// From the next frame on, `pass` runs here; it must leave before it goes.
    void Add(BlockSettling& pass);
    /// `pass` runs here no more.
    void Remove(BlockSettling& pass);

    /// Every pass, in order.
    void AfterLateUpdate() override;

private:
    std::vector<BlockSettling*> mPasses; // null: left during a run
    bool mRunning = false;
};

} // namespace bf
