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

    /// Makes the sprite program current with both atlases bound.
    void Use(const glm::mat4& viewProj);
    /// Streams and draws the triangles with the blend state set; no call when empty.
    void Draw(const std::vector<SpriteVertex>& vertices);

private:
    FrameStats& mStats;
    GLuint mProgram = 0;
    GLuint mVao = 0, mVbo = 0;
    GLuint mAtlas = 0, mFont = 0;
};

} // namespace bf
