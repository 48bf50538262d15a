#pragma once

#include "engine/render/FrameStats.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/UiDrawList.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace bf {

/// The UI's draw list (the canvases and the debug overlay) over the finished picture, in one
/// draw call (renderer-internal).
class UiPass {
public:
    explicit UiPass(FrameStats& stats) : mStats(stats) {}

    /// Takes the UI's draw list for a picture of `size` pixels from the UI source; with
    /// `overlay` a bar with `overlayText` goes on top.
    void Gather(glm::ivec2 size, bool overlay, const std::string& overlayText);
    /// True when the gathered UI has an opaque image over the whole picture: nothing drawn
    /// before it can show, so the cameras need not draw.
    bool coversScreen() const { return mCovered; }
    /// Remembers the gathered UI as what the screen shows now (`kept`), or forgets it.
    void Keep(bool kept);
    /// True when the gathered UI is the one kept last.
    bool SameAsKept() const;
    /// Draws what `Gather` took, from the last opaque image over the whole picture on.
    void Draw(SpriteBatch& sprites, glm::ivec2 size);

private:
    // The first vertex of the last image that hides everything under it, if there is one.
    std::optional<size_t> FindCover(glm::ivec2 size) const;

    FrameStats& mStats;
    UiDrawList mList;
    std::vector<SpriteVertex> mVertices;
    std::vector<SpriteVertex> mKept;
    bool mCovered = false;
    bool mHasKept = false;
};

} // namespace bf
