#include "engine/render/Sdf.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace bf::Sdf {

float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

float RoundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
    glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    glm::vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        glm::vec2 e = v[j] - v[i], w = p - v[i];
        glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

float Ring(glm::vec2 p, glm::vec2 c, float r, float thickness) { return std::abs(glm::length(p - c) - r) - thickness * 0.5f; }

float Union(float a, float b) { return std::min(a, b); }

float Subtract(float a, float b) { return std::max(a, -b); }

std::vector<glm::vec2> StarPoints(glm::vec2 c, float outer, float inner, int points) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points);
        float r = (i % 2 == 0) ? outer : inner;
        v.emplace_back(c.x + std::cos(a) * r, c.y + std::sin(a) * r);
    }
    return v;
}

} // namespace bf::Sdf
