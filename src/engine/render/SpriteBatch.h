#pragma once

#include "engine/render/FrameStats.h"
#include "engine/render/SpriteVertex.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <vector>

namespace bf {

/// Draws sprite triangles from the sprite and font atlases, one call per list
/// (renderer-internal).
class SpriteBatch {
public:
    explicit SpriteBatch(FrameStats& stats);
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    /// Binds both atlases and takes the view for the draws that follow.
    void Use(const glm::mat4& viewProj);
    /// Streams and draws the triangles with the blend state set, through the program made for
    /// the pages they use; no call when empty.
    void Draw(const std::vector<SpriteVertex>& vertices);

private:
    // The programs by the pages a batch uses (bit 0 the atlas, bit 1 the font); a batch with
    // tiled sprites takes the one of every page, in slot 0.
    static constexpr int cPageSets = 8;
    GLuint Program(int pages);

    FrameStats& mStats;
    GLuint mPrograms[cPageSets] = {};
    glm::mat4 mViewProj{1.0f};
    GLuint mVao = 0, mVbo = 0;
    GLuint mAtlas = 0, mFont = 0;
};

} // namespace bf
