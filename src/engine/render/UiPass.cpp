#include "engine/render/UiPass.h"

#include "engine/ui/Canvas.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace bf {

void UiPass::Gather(glm::ivec2 size, bool overlay, const std::string& overlayText) {
    GatherTimer timer{mStats.gatherSeconds};
    for (Canvas* canvas : Canvas::AllSorted())
        canvas->UpdateLayout();
    mMesh.Clear();
    mMesh.AddCanvases();
    if (overlay) {
        float scale = std::max(1.0f, static_cast<float>(size.y) / 960.0f);
        mMesh.AddRect(glm::vec2(0.0f, static_cast<float>(size.y) - 34.0f * scale), glm::vec2(static_cast<float>(size.x), static_cast<float>(size.y)),
                      glm::vec4(0.0f, 0.0f, 0.0f, 0.55f));
        mMesh.AddLabel(overlayText, glm::vec2(8.0f * scale, static_cast<float>(size.y) - 30.0f * scale), 22.0f * scale,
                       glm::vec4(0.6f, 1.0f, 0.6f, 1.0f), false);
    }
    mVertices.clear();
    mVertices.reserve(mMesh.vertices.size());
    for (const UiVertex& v : mMesh.vertices)
        mVertices.push_back({v.position, v.uv, v.color, glm::vec4(0.0f), v.page});
}

void UiPass::Draw(SpriteBatch& sprites, glm::ivec2 size, bool overlay, const std::string& overlayText) {
    Gather(size, overlay, overlayText);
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
