#include "structure/DailyFort.h"

#include "engine/core/Distribution.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <random>
#include <string_view>
#include <vector>

namespace bf {
namespace {

using nlohmann::json;

// Settings with palettes that stand out from their ground, as the shipped levels pair them.
struct Look {
    const char* setting;
    std::array<const char*, 3> palette;
};
constexpr std::array<Look, 8> cLooks{{
    {"meadow", {"#a61c00", "#e6b8af", "#dd7e6b"}},
    {"meadow", {"#a64d79", "#d5a6bd", "#e07a5f"}},
    {"desert", {"#674ea7", "#b4a7d6", "#8e7cc3"}},
    {"desert", {"#0b5394", "#6fa8dc", "#cfe2f3"}},
    {"snow", {"#cc0000", "#ea9999", "#990000"}},
    {"snow", {"#38761d", "#93c47d", "#274e13"}},
    {"dusk", {"#b45f06", "#f6b26b", "#783f04"}},
    {"dusk", {"#7f6000", "#ffe599", "#bf9000"}},
}};
constexpr std::array<const char*, 4> cMaterials{"wood", "brick", "stone", "granite"};

class Draw {
public:
    explicit Draw(uint64_t seed) : mEngine(seed) {}
    // A whole number from `least` to `most`, both included.
    int Between(int least, int most) { return least + static_cast<int>(Distribution::Below(mEngine, static_cast<uint32_t>(most - least + 1))); }

private:
    std::mt19937_64 mEngine;
};

// One part standing at `x` cells (its left side), `z` cells deep, `y` cells up; its width in
// cells goes to `width`.
json Part(Draw& draw, int kind, const std::string& name, int x, int y, int z, int& width) {
    json part = {{"name", name}};
    switch (kind) {
    case 0: { // wall
        int w = draw.Between(4, 8), h = draw.Between(3, 6);
        part.update({{"shape", "wall"}, {"size", {w, h, 1}}, {"collapse", "columns"}});
        width = w;
        break;
    }
    case 1: { // tower, hollow
        int w = draw.Between(3, 4), h = draw.Between(5, 9);
        part.update({{"shape", "tower"}, {"size", {w, h, w}}, {"collapse", "rows"}});
        width = w;
        break;
    }
    case 2: { // pyramid: half a cell in on each side per `step` layers
        int w = draw.Between(5, 8), step = draw.Between(1, 2);
        int h = std::min(draw.Between(3, 6), w * step - 1);
        part.update({{"shape", "pyramid"}, {"size", {w, h, draw.Between(1, 2)}}, {"step", step}, {"collapse", "inwards"}});
        width = w;
        break;
    }
    case 3: { // arch: two equal piers and an opening that the layers above close
        int opening = 2 * draw.Between(1, 2), w = opening + 2 * draw.Between(2, 3), rise = draw.Between(2, 3);
        int h = std::min(rise + opening + draw.Between(0, 1), rise + w - 1);
        part.update({{"shape", "arch"}, {"size", {w, h, 1}}, {"opening", opening}, {"rise", rise}, {"collapse", "inwards"}});
        width = w;
        break;
    }
    default: { // pillars
        int count = draw.Between(3, 5), gap = draw.Between(1, 2);
        part.update({{"shape", "pillars"}, {"size", {1, draw.Between(4, 7), 1}}, {"count", count}, {"gap", gap}, {"collapse", "columns"}});
        width = count + (count - 1) * gap;
        break;
    }
    }
    part["at"] = {x, y, z};
    part["group"] = 8;
    return part;
}

} // namespace

bool DailyFort::IsDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return false;
    const int year = std::stoi(text.substr(0, 4)), month = std::stoi(text.substr(5, 2)), day = std::stoi(text.substr(8, 2));
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    return year >= 2000 && date.ok();
}

std::string DailyFort::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return fmt::format("{:04d}-{:02d}-{:02d}", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
}

uint64_t DailyFort::Seed(const std::string& date, int attempt) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : date)
        hash = (hash ^ c) * 0x100000001b3ull;
    return hash ^ (static_cast<uint64_t>(attempt) * 0x9e3779b97f4a7c15ull);
}

json DailyFort::Describe(const std::string& date, int attempt) {
    Draw draw(Seed(date, attempt));
    const Look& look = cLooks[static_cast<size_t>(draw.Between(0, static_cast<int>(cLooks.size()) - 1))];
    json level = {{"title", "Fort of " + date},
                  {"setting", look.setting},
                  {"par", 1},
                  {"material", cMaterials[static_cast<size_t>(draw.Between(0, static_cast<int>(cMaterials.size()) - 1))]},
                  {"palette", {look.palette[0], look.palette[1], look.palette[2]}}};
    json parts = json::array();
    json platforms = json::array();
    // A released group brings down every group after it, so the first released stands at the
    // back, a keep behind a screen of parts: no single ball sees the groups that would bring
    // the whole fort down. The keep comes down layer by layer; it may stand on a platform.
    int keepWidth = 0;
    const int raised = draw.Between(0, 3) == 0 ? 1 : 0;
    const int keepKind = draw.Between(0, 1) == 0 ? 1 : 2;
    json keep = Part(draw, keepKind, "Keep", 0, raised, draw.Between(4, 6), keepWidth);
    keep["collapse"] = "rows";
    const int keepHeight = keep["size"][1].get<int>() + raised;
    // The screen: parts side by side from the left, a cell apart at most, until it is wider
    // than the keep.
    std::vector<json> screen;
    int x = 0;
    for (int i = 0; i < 4 && (i < 1 || x < keepWidth + 2); ++i) {
        static constexpr std::array<int, 4> cScreenKinds{0, 2, 3, 4};
        const int kind = cScreenKinds[static_cast<size_t>(draw.Between(0, static_cast<int>(cScreenKinds.size()) - 1))];
        int width = 0;
        json part = Part(draw, kind, fmt::format("Screen{}", i + 1), x, 0, draw.Between(0, 1), width);
        // Walls and pillars rise to the keep's shoulders, whatever was drawn for them.
        if (part["shape"] == "wall" || part["shape"] == "pillars")
            part["size"][1] = std::max(part["size"][1].get<int>(), keepHeight - 2);
        screen.push_back(std::move(part));
        x += width + draw.Between(0, 1);
    }
    // Centred on the structure's origin, in whole cells as the parts are laid.
    const int shift = -(x / 2);
    for (json& part : screen)
        part["at"][0] = part["at"][0].get<int>() + shift;
    keep["at"][0] = -(keepWidth / 2);
    if (raised > 0)
        platforms.push_back({{"at", {keep["at"][0], 0, keep["at"][2]}}, {"size", {keepWidth, raised, keep["size"][2].get<int>()}}});
    parts.push_back(std::move(keep));
    for (json& part : screen)
        parts.push_back(std::move(part));
    level["parts"] = std::move(parts);
    if (!platforms.empty())
        level["platforms"] = std::move(platforms);
    return level;
}

} // namespace bf
