#include "engine/render/Gradient.h"

#include <algorithm>

namespace bf {

Gradient::Gradient(const glm::vec4& from, const glm::vec4& to)
    : mColorKeys{{glm::vec3(from), 0.0f}, {glm::vec3(to), 1.0f}}, mAlphaKeys{{from.a, 0.0f}, {to.a, 1.0f}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    if (colorKeys.empty())
        colorKeys.push_back({glm::vec3(1.0f), 0.0f});
    if (alphaKeys.empty())
        alphaKeys.push_back({1.0f, 0.0f});
    mColorKeys = std::move(colorKeys);
    mAlphaKeys = std::move(alphaKeys);
}

namespace {
template <typename Key, typename V, typename Get>
V Sample(const std::vector<Key>& keys, float t, Get get) {
    if (t <= keys.front().time)
        return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
        }
    }
    return get(keys.back());
}
} // namespace

glm::vec4 Gradient::Evaluate(float t) const {
    glm::vec3 c = Sample<GradientColorKey, glm::vec3>(mColorKeys, t, [](const GradientColorKey& k) { return k.color; });
    float a = Sample<GradientAlphaKey, float>(mAlphaKeys, t, [](const GradientAlphaKey& k) { return k.alpha; });
    return glm::vec4(c, a);
}

} // namespace bf
