#include "engine/render/UiPass.h"

#include "engine/render/Sprites.h"
#include "engine/render/UiSource.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstring>

namespace bf {

void UiPass::Gather(glm::ivec2 size, bool overlay, const std::string& overlayText) {
    GatherTimer timer{mStats.gatherSeconds};
    UiSource::FillFrame(size, overlay, overlayText, mList);
    std::optional<size_t> cover = FindCover(size);
    mCovered = cover.has_value();
    const size_t first = cover.value_or(0);
    mVertices.clear();
    mVertices.reserve(mList.vertices.size() - first);
    for (size_t i = first; i < mList.vertices.size(); ++i) {
        const UiVertex& v = mList.vertices[i];
        mVertices.push_back({v.position, v.uv, v.color, glm::vec4(0.0f), static_cast<float>(v.texture)});
    }
}

std::optional<size_t> UiPass::FindCover(glm::ivec2 size) const {
    const glm::vec2 screen(size);
    for (auto it = mList.opaqueRects.rbegin(); it != mList.opaqueRects.rend(); ++it) {
        if (it->min.x > 0.0f || it->min.y > 0.0f || it->max.x < screen.x || it->max.y < screen.y)
            continue;
        // Stretched over at least a pixel per texel, the sprite is read from its full-size
        // level, where the atlas says whether it is opaque.
        const glm::vec2 texels = (it->uvMax - it->uvMin) * static_cast<float>(Sprites::cAtlasSize);
        if (it->max.x - it->min.x < texels.x || it->max.y - it->min.y < texels.y)
            continue;
        if (Sprites::IsOpaque(it->uvMin, it->uvMax))
            return it->firstVertex;
    }
    return std::nullopt;
}

void UiPass::Keep(bool kept) {
    mHasKept = kept;
    if (kept)
        mKept = mVertices;
}

bool UiPass::SameAsKept() const {
    // The vertex holds floats and bytes only, without padding: equal bytes are equal vertices.
    static_assert(sizeof(SpriteVertex) == 44);
    return mHasKept && mKept.size() == mVertices.size() &&
           std::memcmp(mKept.data(), mVertices.data(), mVertices.size() * sizeof(SpriteVertex)) == 0;
}

void UiPass::Draw(SpriteBatch& sprites, glm::ivec2 size) {
    if (mVertices.empty())
        return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    sprites.Use(glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y), -100.0f, 100.0f));
    sprites.Draw(mVertices);
}

} // namespace bf
