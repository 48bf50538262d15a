#pragma once

#include "engine/render/FrameStats.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/UiMesh.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace bf {

/// The screen-space canvases (and the debug overlay) over the finished picture, in one
/// draw call (renderer-internal).
class UiPass {
public:
    explicit UiPass(FrameStats& stats) : mStats(stats) {}

    /// Lays the canvases out and draws them over a picture of `size` pixels; with `overlay`
    /// a bar with `overlayText` goes on top.
    void Draw(SpriteBatch& sprites, glm::ivec2 size, bool overlay, const std::string& overlayText);

private:
    void Gather(glm::ivec2 size, bool overlay, const std::string& overlayText);

    FrameStats& mStats;
    UiMesh mMesh;
    std::vector<SpriteVertex> mVertices;
};

} // namespace bf
