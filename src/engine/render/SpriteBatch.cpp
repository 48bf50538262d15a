#include "engine/render/SpriteBatch.h"

#include "engine/render/Font.h"
#include "engine/render/GlShaders.h"
#include "engine/render/GlUniform.h"
#include "engine/render/MipChain.h"
#include "engine/render/Sprites.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bf {

namespace {
GLuint MakeTexture(GLenum format, int size, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, size, size, 0, format, GL_UNSIGNED_BYTE, pixels);
    const int channels = format == GL_RED ? 1 : 4;
    std::vector<std::vector<uint8_t>> levels = MipChain::Build(static_cast<const uint8_t*>(pixels), size, channels);
    for (size_t i = 0; i < levels.size(); ++i) {
        const int level = static_cast<int>(i) + 1, side = size >> level;
        glTexImage2D(GL_TEXTURE_2D, level, internal, side, side, 0, format, GL_UNSIGNED_BYTE, levels[i].data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

int PagesOf(const std::vector<SpriteVertex>& vertices) {
    int pages = 0;
    for (const SpriteVertex& v : vertices)
        pages |= v.page > 1.5f ? 4 : (v.page > 0.5f ? 2 : 1);
    return pages;
}

void Attribute(GLuint index, GLint size, GLenum type, GLboolean normalized, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalized, sizeof(SpriteVertex), reinterpret_cast<void*>(offset));
}
} // namespace

SpriteBatch::SpriteBatch(FrameStats& stats) : mStats(stats) {
    glGenVertexArrays(1, &mVao);
    glBindVertexArray(mVao);
    glGenBuffers(1, &mVbo);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    Attribute(0, 3, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, position));
    Attribute(1, 2, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, uv));
    Attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(SpriteVertex, color));
    Attribute(3, 4, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, rect));
    Attribute(4, 1, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, page));
    glBindVertexArray(0);
    mAtlas = MakeTexture(GL_RGBA, Sprites::cAtlasSize, Sprites::AtlasPixels().data());
    mFont = MakeTexture(GL_RED, Font::cAtlasSize, Font::Default().atlasPixels().data());
}

SpriteBatch::~SpriteBatch() {
    glDeleteVertexArrays(1, &mVao);
    glDeleteBuffers(1, &mVbo);
    glDeleteTextures(1, &mAtlas);
    glDeleteTextures(1, &mFont);
    for (GLuint program : mPrograms)
        if (program != 0)
            glDeleteProgram(program);
}

// Built on first use: a start that draws no tiled sprites never compiles their program.
GLuint SpriteBatch::Program(int pages) {
    if (pages == 1 || pages == 2 || pages == 3) {
        if (mPrograms[pages] == 0) {
            const char* fragment = pages == 1 ? GlShaders::cSpriteAtlasFragment
                                   : pages == 2 ? GlShaders::cSpriteFontFragment
                                                : GlShaders::cSpriteUntiledFragment;
            const char* name = pages == 1 ? "sprite_atlas" : pages == 2 ? "sprite_font" : "sprite_untiled";
            mPrograms[pages] = GlShaders::Build(GlShaders::cSpriteVertex, fragment, name);
        }
        return mPrograms[pages];
    }
    if (mPrograms[0] == 0)
        mPrograms[0] = GlShaders::Build(GlShaders::cSpriteVertex, GlShaders::cSpriteFragment, "sprite");
    return mPrograms[0];
}

void SpriteBatch::Use(const glm::mat4& viewProj) {
    mViewProj = viewProj;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mAtlas);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, mFont);
}

void SpriteBatch::Draw(const std::vector<SpriteVertex>& vertices) {
    if (vertices.empty())
        return;
    GLuint program = Program(PagesOf(vertices));
    glUseProgram(program);
    Uniform(program, "uViewProj", mViewProj);
    Uniform(program, "uAtlas", 0);
    Uniform(program, "uFont", 1);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++mStats.drawCalls;
}

} // namespace bf
