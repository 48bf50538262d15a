#include "engine/render/Sprites.h"

#include "engine/render/Sdf.h"
#include "engine/render/SpritePainter.h"
#include "engine/scene/FieldContext.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <mutex>
#include <stdexcept>

namespace bf {

namespace {

using namespace Sdf;

constexpr int cGutter = 3;
constexpr int cPerRow = Sprites::cAtlasSize / Sprites::cCell;
constexpr size_t cCapacity = static_cast<size_t>(cPerRow * cPerRow);

const glm::vec4 cWhite(1.0f);
const glm::vec4 cGold(1.0f, 0.78f, 0.18f, 1.0f);
const glm::vec4 cGoldDark(0.80f, 0.52f, 0.08f, 1.0f);

void DrawBuiltIn(SpriteId id, SpritePainter& p) {
    const float h = p.Half();
    switch (id) {
    case SpriteId::None:
        break;
    case SpriteId::White:
        p.Fill([&](glm::vec2 q) { return RoundBox(q, {}, glm::vec2(p.HalfCell()), 0.0f); }, cWhite);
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
        p.Fill([&](glm::vec2 q) { return RoundBox(q, {-Sprites::cCell * 0.2f, 0.0f}, {Sprites::cCell * 0.27f, p.HalfCell()}, 0.0f); }, cWhite, 3.0f);
        break;
    case SpriteId::BuiltInCount:
        break;
    }
}

struct BuiltIn {
    const char* name;
    SpriteLayout layout;
};

// In the order of SpriteId.
const std::array<BuiltIn, static_cast<size_t>(SpriteId::BuiltInCount)> cBuiltIns = {{
    {"None", {}},       {"White", {0.0f, true}}, {"RoundedPanel", {40.0f}}, {"Button", {38.0f}},
    {"Bar", {30.0f, false, 0.5f}}, {"Circle", {}}, {"Ring", {}},        {"Star", {}},
    {"Sound", {}},      {"Music", {}},           {"Vibration", {}},      {"Lock", {}},
    {"Arrow", {}},      {"Check", {}},           {"Cross", {}},          {"Gear", {}},
    {"Restart", {}},    {"Video", {}},           {"Crosshair", {}},      {"Dot", {}},
    {"DashedLine", {0.0f, true}},
}};

glm::ivec2 CellOrigin(size_t index) {
    return {static_cast<int>(index % cPerRow) * Sprites::cCell, static_cast<int>(index / cPerRow) * Sprites::cCell};
}

// Where a sprite of this layout sits in cell `index`.
SpriteInfo Place(size_t index, const SpriteLayout& layout) {
    const float size = static_cast<float>(Sprites::cAtlasSize);
    glm::ivec2 origin = CellOrigin(index);
    // The drawn area without the gutter; a sprite that fills its cell keeps all but the outer pixel.
    float inset = layout.fullCell ? 1.0f : static_cast<float>(cGutter);
    glm::vec2 min = glm::vec2(origin) + inset, max = glm::vec2(origin + Sprites::cCell) - inset;
    SpriteInfo info;
    info.uvMin = min / size;
    info.uvMax = max / size;
    info.size = max - min;
    info.border = layout.border;
    if (layout.height < 1.0f) {
        float trim = (info.uvMax.y - info.uvMin.y) * (1.0f - layout.height) * 0.5f - 1.0f / size;
        info.uvMin.y += trim;
        info.uvMax.y -= trim;
        info.size.y = info.size.y * layout.height + 2.0f;
    }
    return info;
}

// Infos and names are stored up to the atlas's capacity from the start, so references handed
// out stay valid while sprites are added. Painting waits until the pixels are asked for: a
// headless run never needs them, and painting is most of its start.
struct Library {
    std::mutex mutex;
    std::vector<uint8_t> pixels;
    std::array<SpriteInfo, cCapacity> infos{};
    std::vector<std::string> names;
    std::deque<std::pair<size_t, SpritePaint>> unpainted;

    Library() {
        names.reserve(cCapacity);
        for (size_t i = 0; i < cBuiltIns.size(); ++i)
            Add(cBuiltIns[i].name, [i](SpritePainter& p) { DrawBuiltIn(static_cast<SpriteId>(i), p); }, cBuiltIns[i].layout);
    }

    SpriteId Add(const std::string& name, const SpritePaint& paint, const SpriteLayout& layout) {
        if (names.size() >= cCapacity)
            throw std::length_error("the sprite atlas is full; no room for \"" + name + "\"");
        size_t index = names.size();
        infos[index] = Place(index, layout);
        names.push_back(name);
        unpainted.emplace_back(index, paint);
        return static_cast<SpriteId>(index);
    }

    // A paint that throws leaves its cell empty and is not tried again.
    void PaintPending() {
        if (pixels.empty())
            pixels.assign(static_cast<size_t>(Sprites::cAtlasSize) * Sprites::cAtlasSize * 4, 0);
        while (!unpainted.empty()) {
            auto [index, paint] = std::move(unpainted.front());
            unpainted.pop_front();
            SpritePainter painter(pixels, Sprites::cAtlasSize, CellOrigin(index), Sprites::cCell, cGutter);
            paint(painter);
        }
    }

    size_t Index(SpriteId id) const {
        auto index = static_cast<size_t>(id);
        if (index >= names.size())
            throw std::out_of_range("no sprite with id " + std::to_string(index));
        return index;
    }
};

Library& L() {
    static Library library;
    return library;
}

} // namespace

SpriteId Sprites::Register(const std::string& name, const SpritePaint& paint, SpriteLayout layout) {
    Library& lib = L();
    std::lock_guard lock(lib.mutex);
    for (size_t i = 0; i < lib.names.size(); ++i)
        if (lib.names[i] == name)
            return static_cast<SpriteId>(i);
    return lib.Add(name, paint, layout);
}

const SpriteInfo& Sprites::Info(SpriteId id) {
    Library& lib = L();
    std::lock_guard lock(lib.mutex);
    return lib.infos[lib.Index(id)];
}

const std::vector<uint8_t>& Sprites::AtlasPixels() {
    Library& lib = L();
    std::lock_guard lock(lib.mutex);
    lib.PaintPending();
    return lib.pixels;
}

bool Sprites::IsOpaque(glm::vec2 uvMin, glm::vec2 uvMax) {
    Library& lib = L();
    std::lock_guard lock(lib.mutex);
    if (lib.pixels.empty())
        return false;
    // A linear filter at texture coordinate x reads the texels on both sides of x - 0.5.
    static constexpr int cLast = cAtlasSize - 1;
    auto first = [](float uv) { return std::clamp(static_cast<int>(std::floor(uv * cAtlasSize - 0.5f)), 0, cLast); };
    auto last = [](float uv) { return std::clamp(static_cast<int>(std::floor(uv * cAtlasSize - 0.5f)) + 1, 0, cLast); };
    for (int y = first(uvMin.y); y <= last(uvMax.y); ++y)
        for (int x = first(uvMin.x); x <= last(uvMax.x); ++x)
            if (lib.pixels[(static_cast<size_t>(y) * cAtlasSize + static_cast<size_t>(x)) * 4 + 3] != 255)
                return false;
    return true;
}

const std::string& Sprites::Name(SpriteId id) {
    Library& lib = L();
    std::lock_guard lock(lib.mutex);
    return lib.names[lib.Index(id)];
}

SpriteId Sprites::FromName(const std::string& name) {
    Library& lib = L();
    std::lock_guard lock(lib.mutex);
    for (size_t i = 0; i < lib.names.size(); ++i)
        if (lib.names[i] == name)
            return static_cast<SpriteId>(i);
    throw std::invalid_argument("unknown sprite \"" + name + "\"");
}

std::vector<std::string> Sprites::Names() {
    Library& lib = L();
    std::lock_guard lock(lib.mutex);
    return lib.names;
}

void FieldCodec<SpriteId>::Decode(const nlohmann::json& value, SpriteId& out, FieldContext& context) {
    std::vector<std::string> names = Sprites::Names();
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        auto found = std::find(names.begin(), names.end(), name);
        if (found == names.end()) {
            std::string known;
            for (const std::string& each : names)
                known += (known.empty() ? "" : ", ") + each;
            context.Fail("unknown sprite '" + name + "' (one of " + known + ")");
        }
        out = static_cast<SpriteId>(found - names.begin());
        return;
    }
    if (!value.is_number_integer())
        context.Fail("expected a sprite name or number, got " + DescribeJson(value));
    uint16_t raw = 0;
    FieldCodec<uint16_t>::Decode(value, raw, context);
    if (raw >= names.size())
        context.Fail("no sprite number " + std::to_string(raw));
    out = static_cast<SpriteId>(raw);
}

} // namespace bf
