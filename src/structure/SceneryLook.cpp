#include "structure/SceneryLook.h"

#include "structure/LookFile.h"

#include <tuple>

namespace bf {
namespace {

using Kind = HorizonShape::Kind;

const std::vector<std::pair<std::string, Kind>> cKinds{{"hills", Kind::hills}, {"mountains", Kind::mountains}, {"mesas", Kind::mesas},
                                                       {"rocks", Kind::rocks}, {"trees", Kind::trees},         {"pines", Kind::pines}};

// Far enough for any horizon, small enough that a slip of the keyboard shows.
constexpr float cFarthest = 10000.0f;

HorizonShape ReadShape(const LookValue& value) {
    value.Allow({"kind", "colour", "accent", "distance", "height", "count"});
    HorizonShape shape;
    shape.kind = value["kind"].Name(cKinds, "horizon shape");
    shape.colour = value["colour"].Colour();
    shape.accent = value["accent"].Colour();
    std::tie(shape.nearRadius, shape.farRadius) = value["distance"].Range(1.0f, cFarthest);
    std::tie(shape.minHeight, shape.maxHeight) = value["height"].Range(0.0f, 1000.0f);
    shape.count = value["count"].Whole(1, 1000);
    return shape;
}

SceneryLook ReadLook(const LookValue& value) {
    value.Allow({"name", "comment", "sky", "light", "ambient", "fog", "ground", "horizon"});
    SceneryLook look;
    look.name = value["name"].Text();
    LookValue sky = value["sky"];
    sky.Allow({"top", "horizon", "bottom"});
    look.skyTop = sky["top"].Colour();
    look.skyHorizon = sky["horizon"].Colour();
    look.skyBottom = sky["bottom"].Colour();
    LookValue light = value["light"];
    light.Allow({"direction", "colour", "intensity"});
    look.lightDirection = light["direction"].Vec3(1.0f);
    look.lightColour = light["colour"].Colour();
    look.lightIntensity = light["intensity"].Number(0.0f, 10.0f);
    LookValue ambient = value["ambient"];
    ambient.Allow({"sky", "ground"});
    look.ambientSky = ambient["sky"].Colour();
    look.ambientGround = ambient["ground"].Colour();
    LookValue fog = value["fog"];
    fog.Allow({"start", "end"});
    look.fogStart = fog["start"].Number(0.0f, cFarthest);
    look.fogEnd = fog["end"].Number(0.0f, cFarthest);
    if (look.fogEnd <= look.fogStart)
        fog["end"].Fail("the fog must end farther than it starts");
    LookValue ground = value["ground"];
    ground.Allow({"colour", "patch", "relief"});
    look.ground = ground["colour"].Colour();
    look.groundPatch = ground["patch"].Colour();
    look.groundRelief = ground["relief"].Number(0.0f, 100.0f);
    for (const LookValue& shape : value["horizon"].Elements())
        look.horizon.push_back(ReadShape(shape));
    return look;
}

std::vector<SceneryLook> ReadLooks(const LookValue& root) {
    std::vector<SceneryLook> looks;
    for (const LookValue& value : root.Elements(1)) {
        looks.push_back(ReadLook(value));
        for (size_t i = 0; i + 1 < looks.size(); ++i)
            if (looks[i].name == looks.back().name)
                value["name"].Fail("a second setting named '" + looks.back().name + "'");
    }
    return looks;
}

// The settings of `config/scenery.json`, the first of them the default.
const std::vector<SceneryLook>& Looks() { return LookFile::Cached("scenery.json", &ReadLooks); }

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
