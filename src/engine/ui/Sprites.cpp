#include "engine/ui/Sprites.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace bf {

namespace {
constexpr std::array<const char*, static_cast<size_t>(SpriteId::Count)> cNames = {
    "None", "White", "RoundedPanel", "Button", "Bar", "Circle", "Ring", "AmmoSingle", "AmmoFour", "AmmoPierce",
    "AmmoLaser", "Coin", "ChestClosed", "ChestOpen", "Star", "Sound", "Music", "Vibration", "Lock", "Arrow",
    "Check", "Cross", "Gear", "Restart", "Video", "Crosshair", "Dot", "DashedLine"};

constexpr int cCell = 128;
constexpr int cGutter = 3;

// Signed distances in cell pixels, negative inside; the sprite's origin is the cell centre, y up.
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

class Painter {
public:
    Painter(std::vector<uint8_t>& pixels, glm::ivec2 origin, glm::ivec2 size) : mPixels(pixels), mOrigin(origin), mSize(size) {}

    // Paints a shape over what is there; `color` may vary with the position.
    void Fill(const std::function<float(glm::vec2)>& sdf, const std::function<glm::vec4(glm::vec2)>& color, float soft = 1.0f) {
        for (int y = 0; y < mSize.y; ++y) {
            for (int x = 0; x < mSize.x; ++x) {
                glm::vec2 p(static_cast<float>(x) + 0.5f - mSize.x * 0.5f, static_cast<float>(y) + 0.5f - mSize.y * 0.5f);
                float d = sdf(p);
                float coverage = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
                if (coverage <= 0.0f)
                    continue;
                glm::vec4 c = color(p);
                c.a *= coverage;
                Blend(x, y, c);
            }
        }
    }
    void Fill(const std::function<float(glm::vec2)>& sdf, glm::vec4 color, float soft = 1.0f) {
        Fill(sdf, [color](glm::vec2) { return color; }, soft);
    }

private:
    void Blend(int x, int y, glm::vec4 src) {
        size_t i = (static_cast<size_t>(mOrigin.y + y) * Sprites::cAtlasSize + static_cast<size_t>(mOrigin.x + x)) * 4;
        glm::vec4 dst(mPixels[i], mPixels[i + 1], mPixels[i + 2], mPixels[i + 3]);
        dst /= 255.0f;
        float a = src.a + dst.a * (1.0f - src.a);
        glm::vec3 rgb = a > 0.0f ? (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1.0f - src.a)) / a : glm::vec3(0.0f);
        glm::vec4 out = glm::clamp(glm::vec4(rgb, a), 0.0f, 1.0f) * 255.0f + 0.5f;
        mPixels[i] = static_cast<uint8_t>(out.r);
        mPixels[i + 1] = static_cast<uint8_t>(out.g);
        mPixels[i + 2] = static_cast<uint8_t>(out.b);
        mPixels[i + 3] = static_cast<uint8_t>(out.a);
    }

    std::vector<uint8_t>& mPixels;
    glm::ivec2 mOrigin;
    glm::ivec2 mSize;
};

const glm::vec4 cWhite(1.0f);
const glm::vec4 cGold(1.0f, 0.78f, 0.18f, 1.0f);
const glm::vec4 cGoldDark(0.80f, 0.52f, 0.08f, 1.0f);
const glm::vec4 cWood(0.62f, 0.36f, 0.18f, 1.0f);
const glm::vec4 cWoodDark(0.42f, 0.23f, 0.11f, 1.0f);
const glm::vec4 cIron(0.25f, 0.28f, 0.36f, 1.0f);

// A shaded ball: dark iron with a highlight.
void Ball(Painter& p, glm::vec2 c, float r) {
    p.Fill([=](glm::vec2 q) { return Circle(q, c, r); }, [=](glm::vec2 q) {
        float shade = 1.0f - glm::length(q - (c + glm::vec2(-r * 0.35f, r * 0.35f))) / (r * 2.0f);
        return glm::vec4(glm::mix(glm::vec3(0.10f, 0.11f, 0.16f), glm::vec3(0.50f, 0.55f, 0.68f), std::clamp(shade, 0.0f, 1.0f)), 1.0f);
    });
    p.Fill([=](glm::vec2 q) { return Circle(q, c + glm::vec2(-r * 0.38f, r * 0.40f), r * 0.22f); }, glm::vec4(1, 1, 1, 0.55f), r * 0.25f);
}

void Draw(SpriteId id, Painter& p) {
    const float h = cCell * 0.5f - cGutter; // half size of the drawable area
    switch (id) {
    case SpriteId::None:
        break;
    case SpriteId::White:
        p.Fill([&](glm::vec2 q) { return RoundBox(q, {}, glm::vec2(h + cGutter), 0.0f); }, cWhite);
        break;
    case SpriteId::RoundedPanel:
        p.Fill([&](glm::vec2 q) { return RoundBox(q, {}, glm::vec2(h), 36.0f); }, cWhite, 1.5f);
        break;
    case SpriteId::Button:
        // A darker lip at the bottom and a bright face: reads as pressable.
        p.Fill([&](glm::vec2 q) { return RoundBox(q, {}, glm::vec2(h), 32.0f); }, glm::vec4(0.72f, 0.72f, 0.76f, 1.0f), 1.5f);
        p.Fill([&](glm::vec2 q) { return RoundBox(q, {0.0f, 5.0f}, glm::vec2(h, h - 5.0f), 30.0f); }, [&](glm::vec2 q) {
            float t = std::clamp((q.y + h) / (2.0f * h), 0.0f, 1.0f);
            return glm::vec4(glm::vec3(glm::mix(0.90f, 1.0f, t)), 1.0f);
        }, 1.5f);
        break;
    case SpriteId::Bar:
        p.Fill([&](glm::vec2 q) { return RoundBox(q, {}, glm::vec2(h, h * 0.5f), h * 0.5f - 0.5f); }, cWhite, 1.5f);
        break;
    case SpriteId::Circle:
        p.Fill([&](glm::vec2 q) { return Circle(q, {}, h); }, cWhite, 1.5f);
        break;
    case SpriteId::Ring:
        p.Fill([&](glm::vec2 q) { return Ring(q, {}, h - 8.0f, 14.0f); }, cWhite, 1.5f);
        break;
    case SpriteId::AmmoSingle:
        Ball(p, {0.0f, 0.0f}, h * 0.72f);
        break;
    case SpriteId::AmmoFour:
        for (glm::vec2 c : {glm::vec2(-26, 26), glm::vec2(26, 26), glm::vec2(-26, -26), glm::vec2(26, -26)})
            Ball(p, c, 24.0f);
        break;
    case SpriteId::AmmoPierce:
        for (float y : {-22.0f, 0.0f, 22.0f})
            p.Fill([=](glm::vec2 q) { return Segment(q, {-56.0f, y}, {-18.0f, y}, 4.0f); }, glm::vec4(1.0f, 0.62f, 0.15f, 0.9f));
        p.Fill([&](glm::vec2 q) { return Union(Circle(q, {4.0f, 0.0f}, 30.0f), Polygon(q, {{4, 30}, {58, 0}, {4, -30}})); },
               [](glm::vec2 q) { return glm::vec4(glm::mix(glm::vec3(0.95f, 0.35f, 0.10f), glm::vec3(1.0f, 0.80f, 0.30f), std::clamp(q.y / 60.0f + 0.5f, 0.0f, 1.0f)), 1.0f); }, 1.5f);
        break;
    case SpriteId::AmmoLaser:
        p.Fill([&](glm::vec2 q) { return Segment(q, {-50, -30}, {50, 30}, 16.0f); }, glm::vec4(1.0f, 0.2f, 0.35f, 0.35f), 10.0f);
        p.Fill([&](glm::vec2 q) { return Segment(q, {-50, -30}, {50, 30}, 7.0f); }, glm::vec4(1.0f, 0.3f, 0.45f, 1.0f), 1.5f);
        p.Fill([&](glm::vec2 q) { return Segment(q, {-50, -30}, {50, 30}, 2.5f); }, glm::vec4(1.0f, 0.9f, 0.95f, 1.0f), 1.5f);
        break;
    case SpriteId::Coin:
        p.Fill([&](glm::vec2 q) { return Circle(q, {}, h - 2.0f); }, cGoldDark, 1.5f);
        p.Fill([&](glm::vec2 q) { return Circle(q, {0.0f, 3.0f}, h - 6.0f); }, cGold, 1.5f);
        p.Fill([&](glm::vec2 q) { return Ring(q, {0.0f, 3.0f}, h - 20.0f, 5.0f); }, cGoldDark, 1.5f);
        p.Fill([&](glm::vec2 q) { return Polygon(q, StarPoints({0.0f, 3.0f}, 26.0f, 11.0f, 5)); }, glm::vec4(1.0f, 0.95f, 0.6f, 1.0f), 1.5f);
        break;
    case SpriteId::ChestClosed:
    case SpriteId::ChestOpen: {
        bool open = id == SpriteId::ChestOpen;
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
        break;
    }
    case SpriteId::Star:
        p.Fill([&](glm::vec2 q) { return Polygon(q, StarPoints({0.0f, -4.0f}, h, h * 0.45f, 5)) - 4.0f; }, cGoldDark, 1.5f);
        p.Fill([&](glm::vec2 q) { return Polygon(q, StarPoints({0.0f, -2.0f}, h - 8.0f, (h - 8.0f) * 0.45f, 5)); }, cGold, 1.5f);
        break;
    case SpriteId::Sound:
        p.Fill([&](glm::vec2 q) { return Union(RoundBox(q, {-36.0f, 0.0f}, {14.0f, 18.0f}, 3.0f), Polygon(q, {{-30, 18}, {0, 44}, {0, -44}, {-30, -18}})); }, cWhite, 1.5f);
        for (float r : {22.0f, 42.0f})
            p.Fill([&](glm::vec2 q) { return std::max(Ring(q, {0.0f, 0.0f}, r, 8.0f), -q.x + 8.0f + std::abs(q.y) * 0.6f); }, cWhite, 1.5f);
        break;
    case SpriteId::Music:
        p.Fill([&](glm::vec2 q) {
            float d = Union(Circle(q, {-26.0f, -34.0f}, 16.0f), Circle(q, {30.0f, -24.0f}, 16.0f));
            d = Union(d, RoundBox(q, {-13.0f, 6.0f}, {4.0f, 40.0f}, 2.0f));
            d = Union(d, RoundBox(q, {43.0f, 16.0f}, {4.0f, 40.0f}, 2.0f));
            d = Union(d, Polygon(q, {{-17, 46}, {47, 56}, {47, 40}, {-17, 30}}));
            return d;
        }, cWhite, 1.5f);
        break;
    case SpriteId::Vibration:
        p.Fill([&](glm::vec2 q) { return Subtract(RoundBox(q, {}, {22.0f, 40.0f}, 8.0f), RoundBox(q, {0.0f, 2.0f}, {14.0f, 28.0f}, 3.0f)); }, cWhite, 1.5f);
        for (float s : {-1.0f, 1.0f})
            p.Fill([&](glm::vec2 q) {
                float d = 1e9f;
                for (int i = 0; i < 3; ++i) {
                    float y0 = 24.0f - 16.0f * static_cast<float>(i);
                    d = Union(d, Segment(q, {s * 34.0f, y0}, {s * 44.0f, y0 - 8.0f}, 3.5f));
                    d = Union(d, Segment(q, {s * 44.0f, y0 - 8.0f}, {s * 34.0f, y0 - 16.0f}, 3.5f));
                }
                return d;
            }, cWhite, 1.5f);
        break;
    case SpriteId::Lock:
        p.Fill([&](glm::vec2 q) { return std::max(Ring(q, {0.0f, 14.0f}, 24.0f, 11.0f), -(q.y - 12.0f)); }, cWhite, 1.5f);
        p.Fill([&](glm::vec2 q) { return Subtract(RoundBox(q, {0.0f, -22.0f}, {40.0f, 32.0f}, 8.0f), Union(Circle(q, {0.0f, -16.0f}, 7.0f), RoundBox(q, {0.0f, -30.0f}, {3.0f, 12.0f}, 1.0f))); }, cWhite, 1.5f);
        break;
    case SpriteId::Arrow:
        p.Fill([&](glm::vec2 q) { return Union(RoundBox(q, {-14.0f, 0.0f}, {36.0f, 12.0f}, 4.0f), Polygon(q, {{6, 40}, {54, 0}, {6, -40}})); }, cWhite, 1.5f);
        break;
    case SpriteId::Check:
        p.Fill([&](glm::vec2 q) { return Union(Segment(q, {-40, 2}, {-12, -28}, 11.0f), Segment(q, {-12, -28}, {44, 34}, 11.0f)); }, cWhite, 1.5f);
        break;
    case SpriteId::Cross:
        p.Fill([&](glm::vec2 q) { return Union(Segment(q, {-36, -36}, {36, 36}, 11.0f), Segment(q, {-36, 36}, {36, -36}, 11.0f)); }, cWhite, 1.5f);
        break;
    case SpriteId::Gear:
        p.Fill([&](glm::vec2 q) {
            float a = std::atan2(q.y, q.x);
            float teeth = std::cos(a * 8.0f) > 0.2f ? 52.0f : 40.0f;
            return Subtract(glm::length(q) - teeth, Circle(q, {}, 16.0f));
        }, cWhite, 1.5f);
        break;
    case SpriteId::Restart:
        p.Fill([&](glm::vec2 q) { return std::max(Ring(q, {}, 36.0f, 13.0f), -(std::max(q.x, -q.y + 4.0f))); }, cWhite, 1.5f);
        p.Fill([&](glm::vec2 q) { return Polygon(q, {{8, 58}, {8, 14}, {-26, 36}}); }, cWhite, 1.5f);
        break;
    case SpriteId::Video:
        p.Fill([&](glm::vec2 q) { return Subtract(RoundBox(q, {}, {54.0f, 40.0f}, 10.0f), Polygon(q, {{-14, 22}, {24, 0}, {-14, -22}})); }, cWhite, 1.5f);
        break;
    case SpriteId::Crosshair:
        p.Fill([&](glm::vec2 q) { return Ring(q, {}, 34.0f, 7.0f); }, cWhite, 1.5f);
        p.Fill([&](glm::vec2 q) {
            float d = Union(Segment(q, {0, 46}, {0, 58}, 4.0f), Segment(q, {0, -46}, {0, -58}, 4.0f));
            return Union(d, Union(Segment(q, {46, 0}, {58, 0}, 4.0f), Segment(q, {-46, 0}, {-58, 0}, 4.0f)));
        }, cWhite, 1.5f);
        p.Fill([&](glm::vec2 q) { return Circle(q, {}, 6.0f); }, cWhite, 1.5f);
        break;
    case SpriteId::Dot:
        p.Fill([&](glm::vec2 q) { return Circle(q, {}, h); }, [&](glm::vec2 q) {
            float t = glm::length(q) / h;
            return glm::vec4(1.0f, 1.0f, 1.0f, std::exp(-t * t * 3.5f));
        }, 1.5f);
        break;
    case SpriteId::DashedLine:
        // One dash, then a gap, across the sprite; the line repeats it.
        p.Fill([&](glm::vec2 q) { return RoundBox(q, {-cCell * 0.2f, 0.0f}, {cCell * 0.27f, h + cGutter}, 0.0f); }, cWhite, 3.0f);
        break;
    case SpriteId::Count:
        break;
    }
}

struct Atlas {
    std::vector<uint8_t> pixels;
    std::array<SpriteInfo, static_cast<size_t>(SpriteId::Count)> infos{};
};

const Atlas& GetAtlas() {
    static Atlas atlas = [] {
        Atlas a;
        const int size = Sprites::cAtlasSize;
        a.pixels.assign(static_cast<size_t>(size) * size * 4, 0);
        const int perRow = size / cCell;
        for (int i = 0; i < static_cast<int>(SpriteId::Count); ++i) {
            auto id = static_cast<SpriteId>(i);
            glm::ivec2 origin((i % perRow) * cCell, (i / perRow) * cCell);
            Painter painter(a.pixels, origin, glm::ivec2(cCell));
            Draw(id, painter);
            SpriteInfo& info = a.infos[static_cast<size_t>(i)];
            // The drawn area without the gutter; the white and the dash fill their whole cell.
            bool full = id == SpriteId::White || id == SpriteId::DashedLine;
            float inset = full ? 1.0f : static_cast<float>(cGutter);
            glm::vec2 min = glm::vec2(origin) + inset, max = glm::vec2(origin + cCell) - inset;
            info.uvMin = min / float(size);
            info.uvMax = max / float(size);
            info.size = max - min;
            switch (id) {
            case SpriteId::RoundedPanel: info.border = 40.0f; break;
            case SpriteId::Button: info.border = 38.0f; break;
            case SpriteId::Bar: info.border = 30.0f; break;
            default: info.border = 0.0f; break;
            }
        }
        // The bar only uses the middle band of its cell.
        SpriteInfo& bar = a.infos[static_cast<size_t>(SpriteId::Bar)];
        float quarter = (bar.uvMax.y - bar.uvMin.y) * 0.25f;
        bar.uvMin.y += quarter - 1.0f / size;
        bar.uvMax.y -= quarter - 1.0f / size;
        bar.size.y = bar.size.y * 0.5f + 2.0f;
        return a;
    }();
    return atlas;
}
} // namespace

const SpriteInfo& Sprites::Info(SpriteId id) { return GetAtlas().infos.at(static_cast<size_t>(id)); }
const std::vector<uint8_t>& Sprites::AtlasPixels() { return GetAtlas().pixels; }
const char* Sprites::Name(SpriteId id) { return cNames.at(static_cast<size_t>(id)); }

SpriteId Sprites::FromName(const std::string& name) {
    for (size_t i = 0; i < cNames.size(); ++i)
        if (name == cNames[i])
            return static_cast<SpriteId>(i);
    throw std::invalid_argument("unknown sprite \"" + name + "\"");
}

} // namespace bf
