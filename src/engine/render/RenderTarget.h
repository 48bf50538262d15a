#pragma once

#include "engine/render/PixelImage.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace bf {

/// A multisampled frame buffer and the plain one it resolves into (renderer-internal). The
/// multisampled one is made on first use: a picture of the UI alone is drawn straight into
/// the plain one.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget() { Release(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// (Re)creates the plain buffer when the size differs, and drops the multisampled one;
    /// throws std::runtime_error when incomplete.
    void Ensure(glm::ivec2 size, int samples);
    /// The multisampled frame buffer of the size made, made now if it is not yet there.
    GLuint Multisampled();
    /// Frees the buffers; the next `Ensure` makes new ones.
    void Release();
    /// Copies the multisampled picture into the resolve buffer (nothing before there is one).
    void Resolve() const;
    /// The resolved pixels.
    PixelImage Read() const;

    /// Size in pixels; zero until made.
    glm::ivec2 size() const { return mSize; }
    /// The multisampled frame buffer, drawn into; 0 until `Multisampled` made it.
    GLuint msaaFbo() const { return mMsaaFbo; }
    /// The plain frame buffer, read back and shown.
    GLuint resolveFbo() const { return mResolveFbo; }

private:
    glm::ivec2 mSize{0};
    int mSamples = 0;
    GLuint mMsaaFbo = 0, mMsaaColor = 0, mMsaaDepth = 0;
    GLuint mResolveFbo = 0, mResolveColor = 0;
};

} // namespace bf
