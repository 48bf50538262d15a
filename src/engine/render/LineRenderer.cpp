#include "engine/render/LineRenderer.h"

#include "engine/core/ActiveList.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/TypeRegistry.h"

#include <stdexcept>
#include <string>

namespace bf {

LineRenderer::~LineRenderer() { ActiveList<LineRenderer>::Remove(this); }
void LineRenderer::OnEnable() { ActiveList<LineRenderer>::Add(this); }
void LineRenderer::OnDisable() { ActiveList<LineRenderer>::Remove(this); }
const std::vector<LineRenderer*>& LineRenderer::All() { return ActiveList<LineRenderer>::Items(); }

void LineRenderer::SetPositionCount(int count) { mPositions.resize(static_cast<size_t>(std::max(0, count)), glm::vec3(0.0f)); }

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= positionCount())
        throw std::out_of_range("LineRenderer.SetPosition: index " + std::to_string(index) + " outside 0.." +
                                std::to_string(positionCount() - 1));
    mPositions[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        throw std::out_of_range("LineRenderer.GetPosition: index " + std::to_string(index) + " outside 0.." +
                                std::to_string(positionCount() - 1));
    return mPositions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<glm::vec3>& positions) { mPositions = positions; }

void LineRenderer::RegisterType() {
    EnumNames<LineTextureMode>::Set({{"Stretch", LineTextureMode::Stretch}, {"Tile", LineTextureMode::Tile}});
    TypeRegistry::Register<LineRenderer>()
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("textureMode", &LineRenderer::textureMode)
        .Property("positions", &LineRenderer::SetPositions)
        .Property("material", &LineRenderer::SetMaterial)
        .Setter<std::vector<glm::vec4>>("colors", [](LineRenderer& line, const std::vector<glm::vec4>& colors) {
            // Two colours: start and end; one: the whole line.
            if (colors.size() == 1)
                line.SetColors(colors[0], colors[0]);
            else if (colors.size() >= 2)
                line.SetColors(colors.front(), colors.back());
        });
}

} // namespace bf
