/*
 * Turns a look and a seed into one triangle mesh: the ground grid first, then the horizon shapes
 * entry by entry, all appended to the same vertex and index lists. The ground is smooth-shaded
 * with shared vertices, while the shapes are faceted and go through Triangle, mostly as rings of
 * points joined by Walls and closed by Cone. Ground and shapes take their heights from the same
 * GroundHeight with the same seed, which is what keeps the shapes standing on the ground.
 * Variation comes either from Dice, where the order of draws matters, or from Hash and Noise,
 * which depend on position alone.
 */
#include "structure/SceneryMesh.h"

#include "engine/render/CustomMesh.h"
#include "structure/SceneryLook.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bf {
namespace {

using Kind = HorizonShape::Kind;

// Scenery has its own dice: the game's shared generator must not move when a level loads.
class Dice {
public:
    // The multiplication spreads neighbouring seeds far apart, and the added one gives seed 0 a
    // non-zero state. Unsigned arithmetic wraps, so a large seed is no special case.
    explicit Dice(uint32_t seed) : mState(seed * 2654435761u + 1u) {}
    float Next() {
        // A linear congruential step. The low bits of such a generator repeat quickly, so the
        // result uses only the upper 24, which a float holds exactly; the value therefore stays
        // below 1.
        mState = mState * 1664525u + 1013904223u;
        return static_cast<float>(mState >> 8) / 16777216.0f;
    }
    // Takes exactly one draw, even when both ends are equal. Adding or removing a call shifts each
    // later draw from the same Dice and so reshapes what follows.
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t mState;
};

// A stateless value in 0 up to but not including 1 for a lattice point: the same point and seed
// give the same value whatever was asked before. Negative coordinates wrap to large unsigned
// numbers, which is well defined.
float Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

// Smooth value noise in 0..1, one feature per unit.
float Noise(glm::vec2 p, uint32_t seed) {
    // Floor rather than a plain cast, so that the fraction stays in 0..1 left of the origin too:
    // -0.25 lies in cell -1 with fraction 0.75.
    glm::vec2 cell = glm::floor(p);
    glm::vec2 f = p - cell;
    // The weight has zero slope at both ends of a cell, so no crease shows where cells meet. A
    // fraction of 0.25 becomes 0.156.
    glm::vec2 u = f * f * (3.0f - 2.0f * f);
    int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
    // Neighbouring cells hash the same corner points, which makes the noise continuous across
    // their borders.
    float a = Hash(x, y, seed), b = Hash(x + 1, y, seed), c = Hash(x, y + 1, seed), d = Hash(x + 1, y + 1, seed);
    return glm::mix(glm::mix(a, b, u.x), glm::mix(c, d, u.x), u.y);
}

// Shades above 1 brighten, so each channel is capped at 1 after the multiplication.
glm::vec4 Colour(const glm::vec3& rgb, float shade = 1.0f) { return glm::vec4(glm::min(rgb * shade, glm::vec3(1.0f)), 1.0f); }

// One flat-shaded triangle whose normal points to the side of `outward`.
void Triangle(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec4& colour, const glm::vec3& outward) {
    // The cross product is twice the triangle's area long. Slivers are dropped because normalising
    // them would divide by nearly zero.
    glm::vec3 n = glm::cross(b - a, c - a);
    float length = glm::length(n);
    if (length < 1e-6f)
        return;
    // Swapping two corners reverses the winding together with the normal, so callers may pass
    // corners in either order as long as `outward` points to the right side.
    if (glm::dot(n, outward) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    n /= length;
    // Each triangle gets three vertices of its own, since shared ones could not carry a separate
    // normal per face. Indices are 16 bits wide, so the whole mesh has to fit in 65536 vertices.
    auto base = static_cast<uint16_t>(m.vertices.size());
    for (const glm::vec3& p : {a, b, c})
        m.vertices.push_back({p, n, colour});
    m.indices.insert(m.indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2)});
}

// The corners must run round the edge in order, because the quad is split along the diagonal from
// `a` to `c`. Each half is oriented on its own, so a slightly bent quad still faces outward.
void Quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec4& colour, const glm::vec3& outward) {
    Triangle(m, a, b, c, colour, outward);
    Triangle(m, a, c, d, colour, outward);
}

// Angle 0 points along +z and a quarter turn along +x; the ridge and the placed shapes both rely
// on this.
glm::vec3 OnCircle(float angle, float radius, float y) { return {std::sin(angle) * radius, y, std::cos(angle) * radius}; }

// Grid lines of the ground: fine under the play area, wider and wider towards the edge.
std::vector<float> GroundLines() {
    // Builds the non-negative half and mirrors it. The inner loop gives 24 lines from 0 to 92, the
    // widening one 18 from 95 to about 617, and the edge one more: 43, or 85 lines after mirroring
    // and 7225 ground vertices.
    std::vector<float> half;
    for (float x = 0.0f; x < SceneryMesh::cFlatRadius; x += 4.0f)
        half.push_back(x);
    for (float step = 6.0f, x = SceneryMesh::cFlatRadius; x < SceneryMesh::cGroundExtent; x += step, step *= 1.18f)
        half.push_back(x);
    // Both loops stop short of their limit, so the edge line is added once. A repeated line would
    // make the slope division in AddGround divide by zero.
    half.push_back(SceneryMesh::cGroundExtent);
    std::vector<float> lines;
    // Walks backwards so that the result ascends, and skips 0 so that the centre line is not
    // doubled.
    for (auto it = half.rbegin(); it != half.rend(); ++it)
        if (*it > 0.0f)
            lines.push_back(-*it);
    lines.insert(lines.end(), half.begin(), half.end());
    return lines;
}

void AddGround(MeshData& m, const SceneryLook& look, uint32_t seed) {
    const std::vector<float> lines = GroundLines();
    const size_t n = lines.size();
    // Row `j` runs along z and column `i` along x. All heights are known before any vertex is
    // written, because a normal needs the neighbours on both sides.
    std::vector<float> heights(n * n);
    for (size_t j = 0; j < n; ++j)
        for (size_t i = 0; i < n; ++i)
            heights[j * n + i] = SceneryMesh::GroundHeight(look, seed, lines[i], lines[j]);
    // Slopes from the neighbouring grid points (one-sided at the edge).
    auto slope = [&](size_t a, size_t b, float ha, float hb) { return (hb - ha) / (lines[b] - lines[a]); };
    const auto first = static_cast<uint16_t>(m.vertices.size());
    for (size_t j = 0; j < n; ++j)
        for (size_t i = 0; i < n; ++i) {
            // At the border the missing neighbour is replaced by the point itself, which leaves a
            // one-sided difference over a distance that is still not zero.
            size_t i0 = i > 0 ? i - 1 : i, i1 = i + 1 < n ? i + 1 : i;
            size_t j0 = j > 0 ? j - 1 : j, j1 = j + 1 < n ? j + 1 : j;
            float dx = slope(i0, i1, heights[j * n + i0], heights[j * n + i1]);
            float dz = slope(j0, j1, heights[j0 * n + i], heights[j1 * n + i]);
            glm::vec2 p(lines[i], lines[j]);
            // The weights add up to 1, so the mix stays in 0..1: broad patches of about 16 m
            // broken up by finer ones of about 6 m.
            float patches = Noise(p / 16.0f, seed + 11u) * 0.7f + Noise(p / 6.0f, seed + 12u) * 0.3f;
            // Below 0.4 the ground colour is pure and above 0.6 the patch colour is; the narrow
            // band between them gives the patches a readable edge.
            glm::vec3 rgb = glm::mix(look.ground, look.groundPatch, glm::smoothstep(0.4f, 0.6f, patches));
            // For a surface y = h(x, z) the upward normal is (-dh/dx, 1, -dh/dz) before
            // normalising.
            m.vertices.push_back({glm::vec3(p.x, heights[j * n + i], p.y), glm::normalize(glm::vec3(-dx, 1.0f, -dz)), Colour(rgb)});
        }
    for (size_t j = 0; j + 1 < n; ++j)
        for (size_t i = 0; i + 1 < n; ++i) {
            // `b` is the point one row further along z. With 85 lines the first square has corners
            // 0, 1, 85 and 86 and becomes triangles 0, 85, 1 and 1, 85, 86.
            auto a = static_cast<uint16_t>(first + j * n + i);
            auto b = static_cast<uint16_t>(a + n);
            // Winding with the normal up, as the built-in meshes have it.
            m.indices.insert(m.indices.end(), {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)});
        }
}

// A ridge all round: lumpy crests between the shape's radii, faceted slopes either side.
void AddHills(MeshData& m, const SceneryLook& look, uint32_t seed, const HorizonShape& s) {
    const int segments = 96;
    // The modulo makes the crest after the last segment equal to the first one, and the noise is
    // sampled on a circle, so the ridge closes without a step.
    auto crest = [&](int i) {
        float angle = glm::two_pi<float>() * static_cast<float>(i % segments) / segments;
        glm::vec2 p(std::sin(angle), std::cos(angle));
        float lump = Noise(p * 3.0f + 10.0f, seed) * 0.65f + Noise(p * 9.0f + 20.0f, seed) * 0.35f;
        float radius = glm::mix(s.nearRadius, s.farRadius, Noise(p * 2.0f + 30.0f, seed));
        float h = glm::mix(s.minHeight, s.maxHeight, lump);
        return std::pair{angle, glm::vec2(radius, h)};
    };
    for (int i = 0; i < segments; ++i) {
        auto [a0, c0] = crest(i);
        auto [a1, c1] = crest(i + 1);
        // The wrapped angle of the last crest is 0. Averaged with the 6.22 before it, that would
        // put `mid` on the opposite side of the ring and turn the faces inside out, so the full
        // turn is restored.
        if (i + 1 == segments)
            a1 = glm::two_pi<float>();
        // The foot is set back in proportion to the height, which keeps the steepness similar
        // along the ridge: a 20 m crest has its feet 70 m nearer and 70 m farther.
        float width0 = c0.y * 3.5f, width1 = c1.y * 3.5f;
        glm::vec3 top0 = OnCircle(a0, c0.x, c0.y), top1 = OnCircle(a1, c1.x, c1.y);
        glm::vec3 front0 = OnCircle(a0, c0.x - width0, -2.0f), front1 = OnCircle(a1, c1.x - width1, -2.0f);
        glm::vec3 back0 = OnCircle(a0, c0.x + width0, -2.0f), back1 = OnCircle(a1, c1.x + width1, -2.0f);
        float shade = 0.94f + 0.1f * Hash(i, 7, seed);
        // The horizontal unit direction away from the origin. Up minus `mid` faces the play area
        // and serves the front slope; up plus `mid` serves the back.
        glm::vec3 mid = OnCircle((a0 + a1) * 0.5f, 1.0f, 0.0f);
        Quad(m, front0, front1, top1, top0, Colour(s.colour, shade), glm::vec3(0.0f, 1.0f, 0.0f) - mid);
        Quad(m, top0, top1, back1, back0, Colour(s.colour, shade * 0.95f), glm::vec3(0.0f, 1.0f, 0.0f) + mid);
    }
    (void)look;
}

// Where a shape stands: mostly in the half the cannon looks at.
glm::vec3 Place(Dice& dice, const SceneryLook& look, uint32_t seed, const HorizonShape& s, float spread) {
    // Angles are spread evenly either side of +z, the direction of angle 0.
    float angle = dice.Range(-spread, spread);
    float radius = dice.Range(s.nearRadius, s.farRadius);
    glm::vec3 p = OnCircle(angle, radius, 0.0f);
    // Needs the seed AddGround was given; another one would leave shapes floating or buried.
    p.y = SceneryMesh::GroundHeight(look, seed, p.x, p.z);
    return p;
}

// A ring of `sides` points round `centre` at height `y`, each radius jittered.
std::vector<glm::vec3> Ring(Dice& dice, const glm::vec3& centre, int sides, float radius, float y, float jitter, float turn) {
    // `y` is added to the height of `centre`. One draw is taken per point even when `jitter` is 0.
    std::vector<glm::vec3> ring;
    for (int i = 0; i < sides; ++i) {
        float angle = turn + glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        ring.push_back(centre + OnCircle(angle, radius * dice.Range(1.0f - jitter, 1.0f + jitter), y));
    }
    return ring;
}

// Side walls between two rings of equal size, outward from `centre`.
void Walls(MeshData& m, const std::vector<glm::vec3>& lower, const std::vector<glm::vec3>& upper, const glm::vec4& colour, const glm::vec3& centre) {
    // Point `i` of one ring is joined to point `i` of the other, so both rings must have the same
    // size; the modulo closes the last wall onto the first.
    for (size_t i = 0; i < lower.size(); ++i) {
        size_t j = (i + 1) % lower.size();
        glm::vec3 out = (lower[i] + lower[j]) * 0.5f - centre;
        out.y = 0.0f;
        Quad(m, lower[i], lower[j], upper[j], upper[i], colour, out);
    }
}

// A cone from a ring to an apex, outward from `centre`.
void Cone(MeshData& m, const std::vector<glm::vec3>& ring, const glm::vec3& apex, const glm::vec4& colour, const glm::vec3& centre) {
    for (size_t i = 0; i < ring.size(); ++i) {
        size_t j = (i + 1) % ring.size();
        glm::vec3 out = (ring[i] + ring[j]) * 0.5f - centre;
        // The height part only feeds the length below, and the small constant keeps that length
        // above zero.
        out.y = std::max(out.y, 0.0f) + 0.01f;
        // The facing direction leans up by about 0.3 of its horizontal length, so an edge 10 m out
        // gives 10 outward and 3 up.
        Triangle(m, ring[i], ring[j], apex, colour, glm::vec3(out.x, 0.0f, out.z) + glm::vec3(0.0f, 0.3f, 0.0f) * glm::length(out));
    }
}

void AddMountain(MeshData& m, Dice& dice, const glm::vec3& at, const HorizonShape& s) {
    float h = dice.Range(s.minHeight, s.maxHeight);
    float radius = h * dice.Range(1.1f, 1.7f);
    // A draw below 1 times 3 truncates to 0, 1 or 2, hence five to seven sides.
    int sides = 5 + static_cast<int>(dice.Next() * 3.0f);
    float turn = dice.Range(0.0f, 6.3f);
    // The foot is sunk 3 m so that uneven ground leaves no gap under the rim. Heights count from
    // the foot, so a 60 m mountain rises 57 m above the ground at its centre.
    glm::vec3 foot = at - glm::vec3(0.0f, 3.0f, 0.0f);
    std::vector<glm::vec3> base = Ring(dice, foot, sides, radius, 0.0f, 0.2f, turn);
    glm::vec3 apex = foot + glm::vec3(dice.Range(-0.15f, 0.15f) * radius, h, dice.Range(-0.15f, 0.15f) * radius);
    // The snow line: a ring part-way up, a little ragged.
    std::vector<glm::vec3> line;
    // Each point lies on the straight edge from base to apex, so the colour changes without a kink
    // in the outline, and the ring keeps the point count Walls needs.
    for (const glm::vec3& p : base)
        line.push_back(glm::mix(p, apex, dice.Range(0.55f, 0.7f)));
    Walls(m, base, line, Colour(s.colour, dice.Range(0.9f, 1.05f)), foot);
    Cone(m, line, apex, Colour(s.accent), foot);
}

void AddMesa(MeshData& m, Dice& dice, const glm::vec3& at, const HorizonShape& s) {
    float h = dice.Range(s.minHeight, s.maxHeight);
    float radius = h * dice.Range(0.7f, 1.3f);
    int sides = 6 + static_cast<int>(dice.Next() * 3.0f);
    float turn = dice.Range(0.0f, 6.3f);
    glm::vec3 foot = at - glm::vec3(0.0f, 3.0f, 0.0f);
    std::vector<glm::vec3> base = Ring(dice, foot, sides, radius * 1.25f, 0.0f, 0.15f, turn);
    std::vector<glm::vec3> band, top;
    for (const glm::vec3& p : base) {
        // The base ring is flat at foot height, so scaling about the foot only moves points
        // sideways. With a height of 50 m and a base point 40 m out, the band is 36 m up and 32.8
        // m out, the top 50 m up and 31.2 m out.
        glm::vec3 inward = foot + (p - foot) * 0.82f;
        band.push_back(inward + glm::vec3(0.0f, h * 0.72f, 0.0f));
        top.push_back(foot + (p - foot) * 0.78f + glm::vec3(0.0f, h, 0.0f));
    }
    Walls(m, base, band, Colour(s.colour, dice.Range(0.92f, 1.05f)), foot);
    Walls(m, band, top, Colour(s.accent), foot);
    glm::vec3 centre = foot + glm::vec3(0.0f, h, 0.0f);
    // A fan round the centre closes the plateau, a little brighter than the sides.
    for (size_t i = 0; i < top.size(); ++i)
        Triangle(m, top[i], top[(i + 1) % top.size()], centre, Colour(s.colour, 1.12f), glm::vec3(0.0f, 1.0f, 0.0f));
}

void AddRock(MeshData& m, Dice& dice, const glm::vec3& at, const HorizonShape& s) {
    float h = dice.Range(s.minHeight, s.maxHeight);
    float radius = h * dice.Range(0.8f, 1.4f);
    glm::vec3 foot = at - glm::vec3(0.0f, 0.5f, 0.0f);
    float turn = dice.Range(0.0f, 6.3f);
    std::vector<glm::vec3> base = Ring(dice, foot, 6, radius, 0.0f, 0.25f, turn);
    // Six sides again to match the base, but turned by 0.4 radians so that the facets twist and
    // the boulder looks less regular.
    std::vector<glm::vec3> upper = Ring(dice, foot, 6, radius * 0.7f, h * 0.65f, 0.2f, turn + 0.4f);
    // The corners end up between 0.5 and 0.85 of the height, so the ring stays below the apex.
    for (glm::vec3& p : upper)
        p.y += dice.Range(-0.15f, 0.2f) * h;
    glm::vec3 apex = foot + glm::vec3(dice.Range(-0.2f, 0.2f) * radius, h, dice.Range(-0.2f, 0.2f) * radius);
    glm::vec4 colour = Colour(s.colour, dice.Range(0.85f, 1.1f));
    Walls(m, base, upper, colour, foot);
    Cone(m, upper, apex, Colour(s.colour, 1.08f), foot);
}

void AddTree(MeshData& m, Dice& dice, const glm::vec3& at, const HorizonShape& s, bool pine) {
    float h = dice.Range(s.minHeight, s.maxHeight);
    glm::vec4 leaves = Colour(s.colour, dice.Range(0.85f, 1.15f));
    float turn = dice.Range(0.0f, 6.3f);
    glm::vec3 foot = at - glm::vec3(0.0f, 0.5f, 0.0f);
    float trunk = h * (pine ? 0.2f : 0.35f);
    // Both trunk rings share `turn` and have no jitter, so the four walls stay flat and untwisted.
    Walls(m, Ring(dice, foot, 4, h * 0.06f, 0.0f, 0.0f, turn), Ring(dice, foot, 4, h * 0.05f, trunk + 0.5f, 0.0f, turn), Colour(s.accent), foot);
    if (pine) {
        // Two stacked cones, the upper one smaller.
        glm::vec3 low = foot + glm::vec3(0.0f, trunk, 0.0f);
        // For a 10 m pine the lower cone spans 2 to 7.5 m and the upper one 5.5 to 10 m; the
        // overlap hides the open underside of the upper cone.
        Cone(m, Ring(dice, low, 6, h * 0.3f, 0.0f, 0.1f, turn), low + glm::vec3(0.0f, h * 0.55f, 0.0f), leaves, low);
        glm::vec3 high = foot + glm::vec3(0.0f, trunk + h * 0.35f, 0.0f);
        Cone(m, Ring(dice, high, 6, h * 0.22f, 0.0f, 0.1f, turn + 0.5f), foot + glm::vec3(0.0f, h, 0.0f), leaves, high);
        return;
    }
    // A round crown: three rings between a point below and a point on top.
    float crown = (h - trunk) * 0.5f;
    // `crown` is half the crown's height, so the top lands exactly at `h`: with 10 m the trunk is
    // 3.5, the half height 3.25, the middle 6.75.
    glm::vec3 middle = foot + glm::vec3(0.0f, trunk + crown, 0.0f);
    float r = crown * dice.Range(0.9f, 1.15f);
    // The rings sit below, near and above the middle with the widest in between, and turning that
    // one staggers the facets.
    std::vector<glm::vec3> low = Ring(dice, middle, 6, r * 0.8f, -crown * 0.45f, 0.1f, turn);
    std::vector<glm::vec3> mid = Ring(dice, middle, 6, r, crown * 0.1f, 0.1f, turn + 0.5f);
    std::vector<glm::vec3> high = Ring(dice, middle, 6, r * 0.6f, crown * 0.65f, 0.1f, turn);
    Walls(m, low, mid, leaves, middle);
    Walls(m, mid, high, leaves, middle);
    Cone(m, high, middle + glm::vec3(0.0f, crown, 0.0f), leaves, middle);
    std::vector<glm::vec3> under(low.rbegin(), low.rend());
    glm::vec3 bottom = middle - glm::vec3(0.0f, crown * 0.8f, 0.0f);
    for (size_t i = 0; i < under.size(); ++i) {
        size_t j = (i + 1) % under.size();
        glm::vec3 out = (under[i] + under[j]) * 0.5f - middle;
        // The facing direction points outward and down, and the darker shade marks the underside
        // of the crown.
        Triangle(m, under[i], under[j], bottom, Colour(s.colour, 0.8f), glm::vec3(out.x, -0.5f * glm::length(out), out.z));
    }
}

void AddShapes(MeshData& m, const SceneryLook& look, uint32_t seed, const HorizonShape& s, uint32_t index) {
    if (s.kind == Kind::hills) {
        // Each ridge gets a seed of its own; with equal seeds the ridges of one entry would
        // coincide.
        for (int i = 0; i < s.count; ++i)
            AddHills(m, look, seed + index * 97u + static_cast<uint32_t>(i), s);
        return;
    }
    // Each horizon entry starts its own Dice, so changing the count of one does not disturb the
    // others. Within an entry, raising the count leaves the earlier shapes as they were.
    Dice dice(seed + index * 7919u);
    // Far shapes fill a wide arc; near ones only what the cannon's camera can see.
    float spread = s.nearRadius > 180.0f ? glm::radians(150.0f) : glm::radians(80.0f);
    for (int i = 0; i < s.count; ++i) {
        glm::vec3 at = Place(dice, look, seed, s, spread);
        switch (s.kind) {
        case Kind::mountains: AddMountain(m, dice, at, s); break;
        case Kind::mesas: AddMesa(m, dice, at, s); break;
        case Kind::rocks: AddRock(m, dice, at, s); break;
        case Kind::trees: AddTree(m, dice, at, s, false); break;
        case Kind::pines: AddTree(m, dice, at, s, true); break;
        // Hills have already returned above; the case is here so that the switch names every kind.
        case Kind::hills: break;
        }
    }
}

} // namespace

float SceneryMesh::GroundHeight(const SceneryLook& look, uint32_t seed, float x, float z) {
    if (look.groundRelief <= 0.0f)
        return 0.0f;
    float squared = x * x + z * z;
    // Compares squares so that the root is only taken outside the flat area.
    if (squared <= cFlatRadius * cFlatRadius)
        return 0.0f;
    // Grows from 0 at 95 m to 1 at 175 m from the origin, so the rolling ground starts without a
    // step at the flat rim.
    float rise = glm::smoothstep(cFlatRadius, cFlatRadius + 80.0f, std::sqrt(squared));
    glm::vec2 p(x, z);
    float rolls = Noise(p / 70.0f, seed + 5u) * 0.75f + Noise(p / 25.0f, seed + 6u) * 0.25f;
    // The noise lies in 0..1, so the shift lets the ground dip as well as rise: a relief of 10
    // gives heights from -3.5 to 6.5 m.
    return rise * look.groundRelief * (rolls - 0.35f);
}

MeshData SceneryMesh::Build(const SceneryLook& look, uint32_t seed) {
    MeshData m;
    // The reservations only save reallocation; they do not limit the size.
    m.vertices.reserve(CustomMesh::cMaxVertices / 2);
    m.indices.reserve(CustomMesh::cMaxVertices * 2);
    AddGround(m, look, seed);
    // The position in the list goes into the seeds, so reordering the horizon entries changes
    // their shapes.
    for (size_t i = 0; i < look.horizon.size(); ++i)
        AddShapes(m, look, seed, look.horizon[i], static_cast<uint32_t>(i));
    return m;
}

} // namespace bf
