#pragma once

#include "engine/core/ActiveList.h"
#include "engine/core/Component.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace bf {

/// How the texture runs along a line: stretched once over the whole line, or repeated once
/// per world unit (times the material's tiling x).
enum class LineTextureMode { Stretch, Tile };

/// A camera-facing ribbon through a list of points, with a width that runs from `startWidth`
/// to `endWidth` and a colour gradient along its length.
class LineRenderer : public Component {
public:
    /// Its place in `ActiveList<LineRenderer>`.
    ActiveSlot mActiveSlot;
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    ~LineRenderer() override;

    /// Number of points; growing adds points at the origin, shrinking drops the last ones.
    int positionCount() const { return static_cast<int>(mPositions.size()); }
    void SetPositionCount(int count);
    /// Sets point `index`; an index outside 0..positionCount-1 throws std::out_of_range.
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    /// Replaces all points (and the count).
    void SetPositions(const std::vector<glm::vec3>& positions);
    const std::vector<glm::vec3>& positions() const { return mPositions; }

    /// Width in world units at the first and at the last point.
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    /// Colour and alpha along the line (0 at the first point, 1 at the last).
    Gradient colorGradient;
    /// Sets a two-key gradient from `start` to `end`.
    void SetColors(const glm::vec4& start, const glm::vec4& end) { colorGradient = Gradient(start, end); }
    glm::vec4 startColor() const { return colorGradient.Evaluate(0.0f); }
    glm::vec4 endColor() const { return colorGradient.Evaluate(1.0f); }
    /// Points are world positions (true) or local to the object (false).
    bool useWorldSpace = true;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    /// The first material (null: plain white).
    std::shared_ptr<Material> material() const { return mMaterials.empty() ? nullptr : mMaterials.front(); }
    void SetMaterial(std::shared_ptr<Material> material) { mMaterials = {std::move(material)}; }
    const std::vector<std::shared_ptr<Material>>& materials() const { return mMaterials; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { mMaterials = std::move(materials); }

    /// The active and enabled lines, in enabling order.
    static const std::vector<LineRenderer*>& All();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<glm::vec3> mPositions;
    std::vector<std::shared_ptr<Material>> mMaterials;
};

} // namespace bf
