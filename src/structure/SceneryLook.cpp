#include "structure/SceneryLook.h"

#include <array>

namespace bf {
namespace {

using Kind = HorizonShape::Kind;

// 0xrrggbb as written in a paint program.
glm::vec3 Rgb(unsigned hex) {
    return glm::vec3(static_cast<float>((hex >> 16) & 0xff), static_cast<float>((hex >> 8) & 0xff), static_cast<float>(hex & 0xff)) / 255.0f;
}

// Forts are painted in strong colours; each ground keeps clear of the palettes of the levels
// set on it (the levels test measures the distance).
std::vector<SceneryLook> MakeLooks() {
    std::vector<SceneryLook> looks;
    {
        SceneryLook l;
        l.name = "meadow";
        l.skyTop = Rgb(0x5c9eed);
        l.skyHorizon = Rgb(0xcfe6f7);
        l.skyBottom = Rgb(0xe9e4d4);
        l.lightDirection = {-0.45f, -0.8f, 0.4f};
        l.lightColour = Rgb(0xfff5e0);
        l.lightIntensity = 0.85f;
        l.ambientSky = Rgb(0x8c9ebf);
        l.ambientGround = Rgb(0x615747);
        l.ground = Rgb(0x77a64f);
        l.groundPatch = Rgb(0x659443);
        l.groundRelief = 3.0f;
        //            kind              colour            accent            near   far    low    high   count
        l.horizon = {{Kind::hills,     Rgb(0x86ad74), Rgb(0x86ad74), 330.0f, 400.0f, 22.0f, 42.0f, 1},
                     {Kind::hills,     Rgb(0x62964a), Rgb(0x62964a), 190.0f, 240.0f, 7.0f, 18.0f, 1},
                     {Kind::trees,     Rgb(0x3f7a36), Rgb(0x6b4a2f), 100.0f, 175.0f, 5.0f, 9.0f, 60}};
        looks.push_back(l);
    }
    {
        SceneryLook l;
        l.name = "desert";
        l.skyTop = Rgb(0x3f86cf);
        l.skyHorizon = Rgb(0xf2dcb4);
        l.skyBottom = Rgb(0xf0d9ae);
        l.lightDirection = {-0.3f, -0.9f, 0.3f};
        l.lightColour = Rgb(0xfff1d6);
        l.lightIntensity = 0.78f;
        l.ambientSky = Rgb(0x8f98ab);
        l.ambientGround = Rgb(0x8a6e4c);
        l.ground = Rgb(0xc9a56c);
        l.groundPatch = Rgb(0xb8925c);
        l.groundRelief = 7.0f;
        l.horizon = {{Kind::hills,     Rgb(0xd6ad74), Rgb(0xd6ad74), 220.0f, 270.0f, 6.0f, 14.0f, 1},
                     {Kind::mesas,     Rgb(0xc27444), Rgb(0x9c5634), 300.0f, 420.0f, 18.0f, 38.0f, 12},
                     {Kind::rocks,     Rgb(0xb0825a), Rgb(0xb0825a), 100.0f, 180.0f, 1.5f, 4.5f, 18}};
        looks.push_back(l);
    }
    {
        SceneryLook l;
        l.name = "snow";
        l.skyTop = Rgb(0x7ea7d8);
        l.skyHorizon = Rgb(0xe3ebf3);
        l.skyBottom = Rgb(0xe8edf2);
        l.lightDirection = {-0.5f, -0.7f, 0.5f};
        l.lightColour = Rgb(0xf4f7ff);
        l.lightIntensity = 0.62f;
        l.ambientSky = Rgb(0x9fadc6);
        l.ambientGround = Rgb(0x8d95a3);
        l.ground = Rgb(0xdde4ec);
        l.groundPatch = Rgb(0xc6d1de);
        l.groundRelief = 4.0f;
        l.horizon = {{Kind::mountains, Rgb(0x6f7b8e), Rgb(0xf4f7fb), 340.0f, 430.0f, 30.0f, 55.0f, 18},
                     {Kind::hills,     Rgb(0xd5dfeb), Rgb(0xd5dfeb), 200.0f, 250.0f, 6.0f, 16.0f, 1},
                     {Kind::pines,     Rgb(0x2f5a4a), Rgb(0x5a4434), 100.0f, 180.0f, 6.0f, 11.0f, 70}};
        looks.push_back(l);
    }
    {
        SceneryLook l;
        l.name = "dusk";
        l.skyTop = Rgb(0x2b2f6b);
        l.skyHorizon = Rgb(0xf29a62);
        l.skyBottom = Rgb(0x7a4a62);
        // A low sun behind the cannon: long shadows, the forts lit warm.
        l.lightDirection = {0.55f, -0.34f, 0.76f};
        l.lightColour = Rgb(0xffb27a);
        l.lightIntensity = 0.95f;
        l.ambientSky = Rgb(0x6a5c8c);
        l.ambientGround = Rgb(0x4a3640);
        l.fogStart = 80.0f;
        l.fogEnd = 600.0f;
        l.ground = Rgb(0x6a5766);
        l.groundPatch = Rgb(0x5c4a5c);
        l.groundRelief = 3.0f;
        l.horizon = {{Kind::hills,     Rgb(0x7a5272), Rgb(0x7a5272), 320.0f, 400.0f, 20.0f, 40.0f, 1},
                     {Kind::hills,     Rgb(0x4a3550), Rgb(0x4a3550), 190.0f, 240.0f, 7.0f, 17.0f, 1},
                     {Kind::pines,     Rgb(0x2e2438), Rgb(0x2e2438), 100.0f, 170.0f, 6.0f, 11.0f, 50}};
        looks.push_back(l);
    }
    return looks;
}

const std::vector<SceneryLook>& Looks() {
    static const std::vector<SceneryLook> looks = MakeLooks();
    return looks;
}

} // namespace

const SceneryLook* SceneryLook::Find(const std::string& name) {
    for (const SceneryLook& look : Looks())
        if (look.name == name)
            return &look;
    return nullptr;
}

const SceneryLook& SceneryLook::Default() { return Looks().front(); }

std::vector<std::string> SceneryLook::Names() {
    std::vector<std::string> names;
    for (const SceneryLook& look : Looks())
        names.push_back(look.name);
    return names;
}

} // namespace bf
