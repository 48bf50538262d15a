/*
 * Owns two frame buffers of one size: a multisampled one with colour and depth, and a plain one
 * with colour alone. Ensure must come first, since it sets the size and sample count that
 * Multisampled later allocates with. Drawing goes into either buffer; Resolve brings multisampled
 * work over to the plain one, which is the one Read takes pixels from.
 */
#include "engine/render/RenderTarget.h"

#include <stdexcept>

namespace bf {

void RenderTarget::Release() {
    if (mMsaaFbo != 0) {
        glDeleteFramebuffers(1, &mMsaaFbo);
        glDeleteRenderbuffers(1, &mMsaaColor);
        glDeleteRenderbuffers(1, &mMsaaDepth);
    }
    if (mResolveFbo != 0) {
        glDeleteFramebuffers(1, &mResolveFbo);
        glDeleteRenderbuffers(1, &mResolveColor);
    }
    // Zeroed names let Release run twice, as when the destructor follows an explicit call.
    mMsaaFbo = mMsaaColor = mMsaaDepth = mResolveFbo = mResolveColor = 0;
    mSize = glm::ivec2(0);
}

void RenderTarget::Ensure(glm::ivec2 size, int samples) {
    if (size == mSize && samples == mSamples && mResolveFbo != 0)
        return;
    // Release sets mSize to zero, so the new size has to be stored after it.
    Release();
    mSize = size;
    mSamples = samples;
    glGenRenderbuffers(1, &mResolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, mResolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, mSize.x, mSize.y);
    glGenFramebuffers(1, &mResolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, mResolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mResolveColor);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the resolve frame buffer is incomplete");
}

GLuint RenderTarget::Multisampled() {
    if (mMsaaFbo != 0)
        return mMsaaFbo;
    glGenRenderbuffers(1, &mMsaaColor);
    glBindRenderbuffer(GL_RENDERBUFFER, mMsaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, mSamples, GL_RGBA8, mSize.x, mSize.y);
    glGenRenderbuffers(1, &mMsaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, mMsaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, mSamples, GL_DEPTH_COMPONENT24, mSize.x, mSize.y);
    glGenFramebuffers(1, &mMsaaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, mMsaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mMsaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mMsaaDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the multisampled frame buffer is incomplete");
    return mMsaaFbo;
}

void RenderTarget::Resolve() const {
    // Without a multisampled buffer the picture was drawn straight into the plain one, so there is
    // nothing to copy.
    if (mMsaaFbo == 0)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mMsaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mResolveFbo);
    glBlitFramebuffer(0, 0, mSize.x, mSize.y, 0, 0, mSize.x, mSize.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

PixelImage RenderTarget::Read() const {
    PixelImage image;
    image.width = mSize.x;
    image.height = mSize.y;
    // Four bytes a pixel, widened before multiplying: 540 by 960 gives 2,073,600 bytes.
    // glReadPixels fills them from the bottom row up.
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mResolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

} // namespace bf
