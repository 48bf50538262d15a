#include "SpriteTestSupport.h"

#include "engine/render/Sdf.h"
#include "engine/render/SpritePainter.h"
#include "engine/render/Sprites.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace bf {
namespace {

using test::Centre;

TEST(SpritesTest, TheEngineShapesAreThereByName) {
    EXPECT_EQ(Sprites::FromName("RoundedPanel"), SpriteId::RoundedPanel);
    EXPECT_EQ(Sprites::Name(SpriteId::DashedLine), "DashedLine");
    EXPECT_EQ(Sprites::Info(SpriteId::Button).border, 38.0f);
    EXPECT_EQ(Centre(SpriteId::Circle), glm::u8vec4(255));
    EXPECT_EQ(Centre(SpriteId::None).a, 0) << "nothing drawn";
    // The bar samples the middle band of its cell only.
    const SpriteInfo& bar = Sprites::Info(SpriteId::Bar);
    EXPECT_NEAR(bar.size.y, bar.size.x * 0.5f + 2.0f, 1e-3f);
    EXPECT_THROW(Sprites::FromName("Coin"), std::invalid_argument) << "the game's sprites are not the engine's";
    EXPECT_THROW(Sprites::Info(static_cast<SpriteId>(4000)), std::out_of_range);
}

TEST(SpritesTest, RegisteredSpritesArePaintedIntoTheirOwnCellOnce) {
    int paints = 0;
    auto red = [&paints](SpritePainter& p) {
        ++paints;
        p.Fill([](glm::vec2 q) { return Sdf::Circle(q, {}, 20.0f); }, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    };
    std::vector<uint8_t> before = Sprites::AtlasPixels();
    SpriteId id = Sprites::Register("TestRed", red, {12.0f});
    EXPECT_GE(static_cast<int>(id), static_cast<int>(SpriteId::BuiltInCount));
    EXPECT_EQ(Sprites::Register("TestRed", red), id) << "a known name keeps its sprite";
    EXPECT_EQ(Sprites::FromName("TestRed"), id);
    EXPECT_EQ(Sprites::Name(id), "TestRed");
    EXPECT_EQ(Sprites::Info(id).border, 12.0f);
    EXPECT_EQ(paints, 0) << "painted only when the pixels are asked for";
    EXPECT_EQ(Centre(id), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(Centre(id), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(paints, 1);

    // Only its own cell changed: the sprites already handed out look the same.
    const SpriteInfo& info = Sprites::Info(id);
    const std::vector<uint8_t>& after = Sprites::AtlasPixels();
    size_t changedOutside = 0;
    for (size_t i = 0; i < after.size(); i += 4) {
        glm::vec2 p(static_cast<float>((i / 4) % Sprites::cAtlasSize), static_cast<float>((i / 4) / Sprites::cAtlasSize));
        glm::vec2 uv = (p + 0.5f) / static_cast<float>(Sprites::cAtlasSize);
        bool inside = glm::all(glm::greaterThanEqual(uv, info.uvMin - 0.01f)) && glm::all(glm::lessThanEqual(uv, info.uvMax + 0.01f));
        if (!inside && after[i + 3] != before[i + 3])
            ++changedOutside;
    }
    EXPECT_EQ(changedOutside, 0u);
}

TEST(SpritesTest, APaintThatThrowsLeavesItsCellEmptyAndTheOthersPainted) {
    SpriteId broken = Sprites::Register("TestBroken", [](SpritePainter&) { throw std::runtime_error("no paint"); });
    SpriteId green = Sprites::Register("TestGreen", [](SpritePainter& p) {
        p.Fill([](glm::vec2 q) { return Sdf::Circle(q, {}, 20.0f); }, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    });
    EXPECT_THROW(Sprites::AtlasPixels(), std::runtime_error);
    EXPECT_NO_THROW(Sprites::AtlasPixels()) << "a failed paint is not tried again";
    EXPECT_EQ(Centre(broken).a, 0);
    EXPECT_EQ(Centre(green), glm::u8vec4(0, 255, 0, 255));
}

TEST(SpritesTest, AFullAtlasRefusesMoreSprites) {
    auto nothing = [](SpritePainter&) {};
    try {
        for (int i = 0; i < 100; ++i)
            Sprites::Register("TestFill" + std::to_string(i), nothing);
        FAIL() << "64 cells hold no more than 64 sprites";
    } catch (const std::length_error& e) {
        EXPECT_NE(std::string(e.what()).find("atlas is full"), std::string::npos);
    }
}

} // namespace
} // namespace bf
