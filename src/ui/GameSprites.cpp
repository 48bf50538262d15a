#include "ui/GameSprites.h"

#include "engine/render/Sdf.h"
#include "engine/render/SpritePainter.h"

#include <algorithm>

namespace bf {
namespace {

using namespace Sdf;

const glm::vec4 cGold(1.0f, 0.78f, 0.18f, 1.0f);
const glm::vec4 cGoldDark(0.80f, 0.52f, 0.08f, 1.0f);
const glm::vec4 cWood(0.62f, 0.36f, 0.18f, 1.0f);
const glm::vec4 cWoodDark(0.42f, 0.23f, 0.11f, 1.0f);

} // namespace

void GameSprites::PaintBall(SpritePainter& p, glm::vec2 c, float r) {
    p.Fill([=](glm::vec2 q) { return Circle(q, c, r); }, [=](glm::vec2 q) {
        float shade = 1.0f - glm::length(q - (c + glm::vec2(-r * 0.35f, r * 0.35f))) / (r * 2.0f);
        return glm::vec4(glm::mix(glm::vec3(0.10f, 0.11f, 0.16f), glm::vec3(0.50f, 0.55f, 0.68f), std::clamp(shade, 0.0f, 1.0f)), 1.0f);
    });
    p.Fill([=](glm::vec2 q) { return Circle(q, c + glm::vec2(-r * 0.38f, r * 0.40f), r * 0.22f); }, glm::vec4(1, 1, 1, 0.55f), r * 0.25f);
}

namespace {

void Ball(SpritePainter& p, glm::vec2 c, float r) { GameSprites::PaintBall(p, c, r); }

void AmmoSingle(SpritePainter& p) { Ball(p, {0.0f, 0.0f}, p.Half() * 0.72f); }

void AmmoFour(SpritePainter& p) {
    for (glm::vec2 c : {glm::vec2(-26, 26), glm::vec2(26, 26), glm::vec2(-26, -26), glm::vec2(26, -26)})
        Ball(p, c, 24.0f);
}

// A pointed ball with speed lines.
void AmmoPierce(SpritePainter& p) {
    for (float y : {-22.0f, 0.0f, 22.0f})
        p.Fill([=](glm::vec2 q) { return Segment(q, {-56.0f, y}, {-18.0f, y}, 4.0f); }, glm::vec4(1.0f, 0.62f, 0.15f, 0.9f));
    p.Fill([&](glm::vec2 q) { return Union(Circle(q, {4.0f, 0.0f}, 30.0f), Polygon(q, {{4, 30}, {58, 0}, {4, -30}})); },
           [](glm::vec2 q) { return glm::vec4(glm::mix(glm::vec3(0.95f, 0.35f, 0.10f), glm::vec3(1.0f, 0.80f, 0.30f), std::clamp(q.y / 60.0f + 0.5f, 0.0f, 1.0f)), 1.0f); }, 1.5f);
}

// A beam: a wide glow, a core and a bright centre line.
void AmmoLaser(SpritePainter& p) {
    p.Fill([&](glm::vec2 q) { return Segment(q, {-50, -30}, {50, 30}, 16.0f); }, glm::vec4(1.0f, 0.2f, 0.35f, 0.35f), 10.0f);
    p.Fill([&](glm::vec2 q) { return Segment(q, {-50, -30}, {50, 30}, 7.0f); }, glm::vec4(1.0f, 0.3f, 0.45f, 1.0f), 1.5f);
    p.Fill([&](glm::vec2 q) { return Segment(q, {-50, -30}, {50, 30}, 2.5f); }, glm::vec4(1.0f, 0.9f, 0.95f, 1.0f), 1.5f);
}

void Coin(SpritePainter& p) {
    const float h = p.Half();
    p.Fill([&](glm::vec2 q) { return Circle(q, {}, h - 2.0f); }, cGoldDark, 1.5f);
    p.Fill([&](glm::vec2 q) { return Circle(q, {0.0f, 3.0f}, h - 6.0f); }, cGold, 1.5f);
    p.Fill([&](glm::vec2 q) { return Ring(q, {0.0f, 3.0f}, h - 20.0f, 5.0f); }, cGoldDark, 1.5f);
    p.Fill([&](glm::vec2 q) { return Polygon(q, StarPoints({0.0f, 3.0f}, 26.0f, 11.0f, 5)); }, glm::vec4(1.0f, 0.95f, 0.6f, 1.0f), 1.5f);
}

// The open chest glows, shows its raised lid and the gold inside.
void Chest(SpritePainter& p, bool open) {
    if (open) {
        p.Fill([&](glm::vec2 q) { return Circle(q, {0.0f, 6.0f}, 56.0f); }, glm::vec4(1.0f, 0.92f, 0.45f, 0.45f), 30.0f);
        p.Fill([&](glm::vec2 q) { return RoundBox(q, {0.0f, 40.0f}, {50.0f, 16.0f}, 8.0f); }, cWoodDark, 1.5f);
        p.Fill([&](glm::vec2 q) { return RoundBox(q, {0.0f, 8.0f}, {44.0f, 10.0f}, 3.0f); }, glm::vec4(1.0f, 0.85f, 0.3f, 1.0f), 1.5f);
    }
    p.Fill([&](glm::vec2 q) { return RoundBox(q, {0.0f, -22.0f}, {54.0f, 34.0f}, 8.0f); }, cWood, 1.5f);
    if (!open)
        p.Fill([&](glm::vec2 q) { return RoundBox(q, {0.0f, 22.0f}, {56.0f, 22.0f}, 14.0f); }, cWoodDark, 1.5f);
    for (float x : {-34.0f, 34.0f})
        p.Fill([&](glm::vec2 q) { return RoundBox(q, {x, open ? -22.0f : -6.0f}, {7.0f, open ? 34.0f : 50.0f}, 2.0f); }, cGold, 1.5f);
    p.Fill([&](glm::vec2 q) { return RoundBox(q, {0.0f, open ? -4.0f : 0.0f}, {12.0f, 14.0f}, 4.0f); }, cGold, 1.5f);
    p.Fill([&](glm::vec2 q) { return Circle(q, {0.0f, open ? -4.0f : 0.0f}, 4.0f); }, cWoodDark, 1.5f);
}

} // namespace

void GameSprites::Register() {
    Sprites::Register("AmmoSingle", AmmoSingle);
    Sprites::Register("AmmoFour", AmmoFour);
    Sprites::Register("AmmoPierce", AmmoPierce);
    Sprites::Register("AmmoLaser", AmmoLaser);
    Sprites::Register("Coin", Coin);
    ChestClosed();
    ChestOpen();
}

SpriteId GameSprites::ChestClosed() {
    return Sprites::Register("ChestClosed", [](SpritePainter& p) { Chest(p, false); });
}

SpriteId GameSprites::ChestOpen() {
    return Sprites::Register("ChestOpen", [](SpritePainter& p) { Chest(p, true); });
}

} // namespace bf
