#include "engine/ui/Sprites.h"

#include <array>
#include <stdexcept>

namespace bf {

namespace {
constexpr std::array<const char*, static_cast<size_t>(SpriteId::Count)> cNames = {
    "None", "White", "RoundedPanel", "Button", "Bar", "Circle", "Ring", "AmmoSingle", "AmmoFour", "AmmoPierce",
    "AmmoLaser", "Coin", "ChestClosed", "ChestOpen", "Star", "Sound", "Music", "Vibration", "Lock", "Arrow",
    "Check", "Cross", "Gear", "Restart", "Video", "Crosshair", "Dot", "DashedLine"};

struct Atlas {
    std::vector<uint8_t> pixels;
    std::array<SpriteInfo, static_cast<size_t>(SpriteId::Count)> infos{};
};

const Atlas& GetAtlas() {
    static Atlas atlas = [] {
        Atlas a;
        a.pixels.assign(static_cast<size_t>(Sprites::cAtlasSize) * Sprites::cAtlasSize * 4, 255);
        for (auto& info : a.infos) {
            info.uvMin = glm::vec2(0.0f);
            info.uvMax = glm::vec2(1.0f);
            info.size = glm::vec2(Sprites::cAtlasSize);
        }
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
