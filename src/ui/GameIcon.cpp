#include "ui/GameIcon.h"

#include "engine/render/Sdf.h"
#include "engine/render/SpritePainter.h"
#include "ui/GameSprites.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace bf {
namespace {

using namespace Sdf;

// The picture is drawn on a 128-unit square (origin at the centre, y up) and scaled to the
// icon's pixels, so every size is painted afresh rather than resampled.
constexpr float cDesign = 128.0f;
constexpr float cHorizon = -22.0f;
constexpr float cBlock = 14.0f;

const glm::vec3 cSkyTop(0.09f, 0.13f, 0.25f);
const glm::vec3 cSkyLow(0.93f, 0.52f, 0.28f);
const glm::vec3 cGrass(0.33f, 0.56f, 0.24f);
const glm::vec3 cGrassDark(0.20f, 0.38f, 0.16f);
// The first level's palette: a purple fort stands out from the dusk and the grass.
const glm::vec4 cBlockDark(0.40f, 0.31f, 0.65f, 1.0f);
const glm::vec4 cBlockLight(0.71f, 0.65f, 0.84f, 1.0f);

std::vector<glm::vec2> Square(glm::vec2 c, float half, float angle) {
    std::vector<glm::vec2> corners;
    for (int i = 0; i < 4; ++i) {
        float a = angle + glm::half_pi<float>() * static_cast<float>(i) + glm::quarter_pi<float>();
        corners.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * half * glm::root_two<float>());
    }
    return corners;
}

} // namespace

void GameIcon::Paint(SpritePainter& p, bool maskable) {
    const float s = p.HalfCell() * 2.0f / cDesign;
    // The outline of the icon: the whole square, or a rounded square with a small margin.
    auto outline = [=](glm::vec2 q) {
        return maskable ? RoundBox(q, {}, glm::vec2(p.HalfCell() + 1.0f), 0.0f) : RoundBox(q, {}, glm::vec2(62.0f * s), 24.0f * s);
    };
    // Each shape in design units, its distance back in pixels: edges stay one pixel soft.
    auto fill = [&](auto shape, auto color, float soft = 1.0f) {
        p.Fill([=](glm::vec2 q) { return std::max(shape(q / s) * s, outline(q)); }, color, soft);
    };

    fill([](glm::vec2) { return -cDesign; }, [=](glm::vec2 q) {
        float t = std::clamp((q.y / s - cHorizon) / (64.0f - cHorizon), 0.0f, 1.0f);
        return glm::vec4(glm::mix(cSkyLow, cSkyTop, std::sqrt(t)), 1.0f);
    });
    // The sun low behind the fort, and the ground.
    fill([](glm::vec2 q) { return Circle(q, {22.0f, cHorizon}, 30.0f); }, glm::vec4(1.0f, 0.80f, 0.42f, 0.55f), 14.0f * s);
    fill([](glm::vec2 q) { return q.y - cHorizon; }, [=](glm::vec2 q) {
        float t = std::clamp((cHorizon - q.y / s) / 42.0f, 0.0f, 1.0f);
        return glm::vec4(glm::mix(cGrass, cGrassDark, t), 1.0f);
    });

    // A pyramid of blocks, three rows, with a flag on top.
    auto block = [&](glm::vec2 c, const glm::vec4& color) {
        fill([=](glm::vec2 q) { return RoundBox(q, c, glm::vec2(cBlock * 0.5f), 2.0f); }, color);
        fill([=](glm::vec2 q) { return RoundBox(q, c + glm::vec2(0.0f, cBlock * 0.36f), glm::vec2(cBlock * 0.42f, 1.2f), 1.0f); },
             glm::vec4(1.0f, 1.0f, 1.0f, 0.30f));
    };
    const float step = cBlock + 1.0f;
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 3 - row; ++i) {
            glm::vec2 c(4.0f + step * (static_cast<float>(i) + 0.5f * static_cast<float>(row)),
                        cHorizon + cBlock * 0.5f + step * static_cast<float>(row));
            block(c, (row + i) % 2 == 0 ? cBlockDark : cBlockLight);
        }
    }
    const glm::vec2 pole(19.0f, cHorizon + 3.0f * step - 1.0f);
    fill([=](glm::vec2 q) { return Segment(q, pole, pole + glm::vec2(0.0f, 15.0f), 1.1f); }, glm::vec4(0.90f, 0.88f, 0.80f, 1.0f));
    fill([=](glm::vec2 q) { return Polygon(q, {pole + glm::vec2(1.0f, 15.0f), pole + glm::vec2(12.0f, 11.5f), pole + glm::vec2(1.0f, 8.0f)}); },
         glm::vec4(0.90f, 0.20f, 0.22f, 1.0f));
    // A block knocked loose, tumbling off the right side.
    fill([](glm::vec2 q) { return Polygon(q, Square({43.0f, 2.0f}, cBlock * 0.5f, 0.45f)); }, cBlockLight);

    // The cannonball on its way in, its trail behind it.
    const glm::vec2 ball(-20.0f, 10.0f);
    const glm::vec2 heading = glm::normalize(glm::vec2(1.0f, -0.55f));
    const glm::vec2 across(-heading.y, heading.x);
    for (float offset : {-6.0f, 0.0f, 6.0f}) {
        glm::vec2 from = ball - heading * (offset == 0.0f ? 30.0f : 24.0f) + across * offset;
        glm::vec2 to = ball - heading * 14.0f + across * offset;
        fill([=](glm::vec2 q) { return Segment(q, from, to, 2.2f); }, glm::vec4(1.0f, 0.70f, 0.25f, 0.9f));
    }
    GameSprites::PaintBall(p, ball * s, 12.0f * s);
}

std::vector<uint8_t> GameIcon::Pixels(int size, bool maskable) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
    SpritePainter painter(pixels, size, {0, 0}, size, 0);
    Paint(painter, maskable);
    return pixels;
}

} // namespace bf
