#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace bf {

/// A colour key of a gradient: a colour at a time in 0..1.
struct GradientColorKey {
    glm::vec3 color{1.0f};
    float time = 0.0f;
    bool operator==(const GradientColorKey&) const = default;
};

/// An alpha key of a gradient: an alpha at a time in 0..1.
struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
    bool operator==(const GradientAlphaKey&) const = default;
};

/// Colour and alpha along 0..1, blended linearly between keys and held beyond the end keys.
class Gradient {
public:
    Gradient() = default;
    /// A gradient from one colour (with its alpha) to another.
    Gradient(const glm::vec4& from, const glm::vec4& to);

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return mColorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return mAlphaKeys; }
    /// Colour with alpha at time t.
    glm::vec4 Evaluate(float t) const;
    /// The same keys.
    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> mColorKeys{{glm::vec3(1.0f), 0.0f}, {glm::vec3(1.0f), 1.0f}};
    std::vector<GradientAlphaKey> mAlphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}};
};

} // namespace bf
