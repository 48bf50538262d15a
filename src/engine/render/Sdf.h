#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace bf {

/// Signed distances for painting sprites: in cell pixels, negative inside, y up.
namespace Sdf {

/// A disc of radius `r` around `c`.
float Circle(glm::vec2 p, glm::vec2 c, float r);
/// A box of half extents `half` around `c` with corners rounded by `r`.
float RoundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r);
/// A capsule of radius `r` from `a` to `b`.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r);
/// A closed polygon through the points `v` (either winding).
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v);
/// A ring of radius `r` and width `thickness` around `c`.
float Ring(glm::vec2 p, glm::vec2 c, float r, float thickness);
/// Either shape.
float Union(float a, float b);
/// Shape `a` without shape `b`.
float Subtract(float a, float b);
/// The corners of a star with `points` tips, the first tip straight up.
std::vector<glm::vec2> StarPoints(glm::vec2 c, float outer, float inner, int points);

} // namespace Sdf

} // namespace bf
