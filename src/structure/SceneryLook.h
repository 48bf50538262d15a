#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace bf {

/// One kind of far shape round a level, built as low-poly geometry.
struct HorizonShape {
    /// hills: a rolling ridge all round; mountains: peaks whose tops take the accent (snow);
    /// mesas: flat-topped buttes banded with the accent; rocks: low boulders; trees: round
    /// crowns on trunks of the accent; pines: stacked cones on trunks of the accent.
    enum class Kind { hills, mountains, mesas, rocks, trees, pines };
    Kind kind = Kind::hills;
    glm::vec3 colour{0.5f};
    glm::vec3 accent{0.5f};
    /// Distance from the structure in m, nearest and farthest.
    float nearRadius = 150.0f;
    float farRadius = 250.0f;
    /// Height in m, lowest and highest.
    float minHeight = 10.0f;
    float maxHeight = 30.0f;
    /// Shapes placed (hills: ridges).
    int count = 1;
};

/// The look of a level's setting: sky, light, fog, ground and the shapes on the horizon.
/// Colours are RGB in 0..1, as the scene files give them.
struct SceneryLook {
    std::string name;
    glm::vec3 skyTop{0.5f};
    glm::vec3 skyHorizon{0.8f};
    glm::vec3 skyBottom{0.8f};
    /// Direction the light travels (towards the ground), its colour and strength.
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColour{1.0f};
    float lightIntensity = 0.85f;
    glm::vec3 ambientSky{0.5f};
    glm::vec3 ambientGround{0.3f};
    /// Distances in m where the fog towards the horizon colour starts and is whole.
    float fogStart = 90.0f;
    float fogEnd = 650.0f;
    /// The ground: its colour, the colour of its patches, and how high the far ground rolls (m).
    glm::vec3 ground{0.5f};
    glm::vec3 groundPatch{0.45f};
    float groundRelief = 0.0f;
    std::vector<HorizonShape> horizon;

    /// The look of that setting name; null when there is none.
    static const SceneryLook* Find(const std::string& name);
    /// The look of a level whose description names no setting.
    static const SceneryLook& Default();
    /// Every setting name, for messages.
    static std::vector<std::string> Names();
};

} // namespace bf
