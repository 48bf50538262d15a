#include "app/GameTypes.h"
#include "ui/GameSprites.h"

#include "engine/render/SpriteTestSupport.h"
#include "engine/render/Sprites.h"

#include <gtest/gtest.h>

namespace bf {
namespace {

using test::Centre;

// How many atlas pixels of a sprite's drawn area are not transparent.
size_t Painted(SpriteId id) {
    const SpriteInfo& info = Sprites::Info(id);
    glm::ivec2 min(info.uvMin * static_cast<float>(Sprites::cAtlasSize)), max(info.uvMax * static_cast<float>(Sprites::cAtlasSize));
    const auto& pixels = Sprites::AtlasPixels();
    size_t count = 0;
    for (int y = min.y; y < max.y; ++y)
        for (int x = min.x; x < max.x; ++x)
            count += pixels[(static_cast<size_t>(y) * Sprites::cAtlasSize + static_cast<size_t>(x)) * 4 + 3] > 0 ? 1 : 0;
    return count;
}

TEST(GameSprites, TheGameRegistersItsSpritesWithItsTypes) {
    const std::vector<std::string> names = {"AmmoSingle", "AmmoFour", "AmmoPierce", "AmmoLaser", "Coin", "ChestClosed", "ChestOpen"};
    app::RegisterGameTypes();
    app::RegisterGameTypes(); // again is harmless
    std::vector<std::string> all = Sprites::Names();
    ASSERT_EQ(all.size(), static_cast<size_t>(SpriteId::BuiltInCount) + names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        SpriteId id = Sprites::FromName(names[i]);
        EXPECT_GE(static_cast<size_t>(id), static_cast<size_t>(SpriteId::BuiltInCount));
        EXPECT_GT(Painted(id), 1000u);
    }
    EXPECT_EQ(GameSprites::ChestOpen(), Sprites::FromName("ChestOpen"));
    EXPECT_EQ(GameSprites::ChestClosed(), Sprites::FromName("ChestClosed"));
    glm::u8vec4 coin = Centre(Sprites::FromName("Coin"));
    EXPECT_GT(coin.r, 200);
    EXPECT_GT(coin.g, 150);
    EXPECT_LT(coin.b, 180) << "gold";
}

} // namespace
} // namespace bf
