// The looks of config/ (the settings' scenery, the blasts' particles) as data files: a bad file
// is refused with the file and the place of the fault, and nothing of it is kept.
#include "CaseName.h"
#include "StructureFixture.h"

#include "engine/render/ParticleSystem.h"
#include "structure/BlastEffects.h"
#include "structure/LookFile.h"
#include "structure/SceneryLook.h"

#include <fstream>

namespace bf::test {
namespace {

struct BadLook {
    const char* name;
    const char* file;
    const char* text;
    const char* message; // what the error says after the file's name
};

// A setting as the shipped file writes one, with one member replaced.
std::string Setting(const std::string& replace, const std::string& with) {
    std::string setting = R"({"name": "meadow", "sky": {"top": "#5c9eed", "horizon": "#cfe6f7", "bottom": "#e9e4d4"},
        "light": {"direction": [-0.45, -0.8, 0.4], "colour": "#fff5e0", "intensity": 0.85},
        "ambient": {"sky": "#8c9ebf", "ground": "#615747"}, "fog": {"start": 90, "end": 650},
        "ground": {"colour": "#77a64f", "patch": "#659443", "relief": 3},
        "horizon": [{"kind": "hills", "colour": "#86ad74", "accent": "#86ad74", "distance": [330, 400], "height": [22, 42], "count": 1}]})";
    if (!replace.empty())
        setting.replace(setting.find(replace), replace.size(), with);
    return "[" + setting + "]";
}

class LookFileTest : public StructureTest, public ::testing::WithParamInterface<BadLook> {
protected:
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(mContent / "config" / name) << text;
    }
    std::filesystem::path mContent = mSandbox.UseOwnContent();
};

// Reads the file the case spoils through the code that uses it.
void Use(const std::string& file) {
    if (file == "scenery.json") {
        SceneryLook::Names();
    } else {
        GameObject* owner = GameObject::Create("Owner");
        BlastEffects::MakeSystems(*owner);
    }
}

TEST_P(LookFileTest, ABadFileIsRefusedWithWhereItIsWrong) {
    const BadLook& bad = GetParam();
    std::string text = bad.text;
    if (std::string(bad.file) == "scenery.json" && text.rfind("setting:", 0) == 0) {
        std::string change = text.substr(8);
        size_t arrow = change.find(" => ");
        text = Setting(change.substr(0, arrow), change.substr(arrow + 4));
    }
    if (!text.empty())
        Write(bad.file, text);
    try {
        Use(bad.file);
        ADD_FAILURE() << "the file was taken";
    } catch (const LookFileError& e) {
        EXPECT_EQ(std::string(e.what()), (mContent / "config" / bad.file).string() + ": " + bad.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LookFileTest,
    ::testing::Values(
        BadLook{"NoSceneryFile", "scenery.json", "", "cannot be read"},
        BadLook{"SceneryNotJson", "scenery.json", "[{\"name\": ", "not valid JSON"},
        BadLook{"NoSettings", "scenery.json", "[]", "/: expected at least 1 element, got 0"},
        BadLook{"ColourNotHex", "scenery.json", "setting:\"top\": \"#5c9eed\" => \"top\": \"blue\"",
                "/0/sky/top: expected a colour \"#rrggbb\", got \"blue\""},
        BadLook{"UnknownShape", "scenery.json", "setting:\"kind\": \"hills\" => \"kind\": \"hill\"",
                "/0/horizon/0/kind: unknown horizon shape 'hill' (one of hills, mountains, mesas, rocks, trees, pines)"},
        BadLook{"MisspeltKey", "scenery.json", "setting:\"relief\" => \"releif\"",
                "/0/ground/releif: unknown key (expected colour, patch, relief)"},
        BadLook{"RangeBackwards", "scenery.json", "setting:[22, 42] => [42, 22]", "/0/horizon/0/height: expected the low end first, got [42,22]"},
        BadLook{"FogEndsFirst", "scenery.json", "setting:\"end\": 650 => \"end\": 60",
                "/0/fog/end: the fog must end farther than it starts"},
        BadLook{"CountNotWhole", "scenery.json", "setting:\"count\": 1 => \"count\": 1.5",
                "/0/horizon/0/count: expected a whole number from 1 to 1000, got 1.5"},
        BadLook{"RenamedMember", "scenery.json", "setting:\"intensity\": 0.85 => \"power\": 0.85",
                "/0/light/power: unknown key (expected direction, colour, intensity)"},
        BadLook{"MissingMember", "scenery.json", "setting:, \"count\": 1 => ", "/0/horizon/0: missing \"count\""},
        BadLook{"BlastsNotObject", "blasts.json", "[]", "/: expected an object, got an array of 0"},
        BadLook{"MissingSystem", "blasts.json", "{}", "/: missing \"flash\""}),
    [](const ::testing::TestParamInfo<BadLook>& c) { return CaseName(c.param.name); });

TEST_F(StructureTest, AFaultyLookFileKeepsNothingAndIsReadAgainOnceMended) {
    std::filesystem::path content = mSandbox.UseOwnContent();
    std::filesystem::path shipped = std::filesystem::path(BF_SOURCE_DIR) / "config" / "scenery.json";
    std::ofstream(content / "config" / "scenery.json") << "[";
    EXPECT_THROW(SceneryLook::Default(), LookFileError);
    std::filesystem::copy_file(shipped, content / "config" / "scenery.json", std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(SceneryLook::Default().name, "meadow");
    EXPECT_NE(SceneryLook::Find("dusk"), nullptr);
}

TEST_F(StructureTest, TheShippedBlastLooksGiveEachSystemItsMaterial) {
    GameObject* owner = GameObject::Create("Owner");
    BlastEffects::Systems systems = BlastEffects::MakeSystems(*owner);
    ASSERT_TRUE(systems.flash && systems.debris && systems.dust);
    EXPECT_EQ(systems.flash->material->blend, BlendMode::Additive) << "the flash glows";
    EXPECT_EQ(systems.debris->material->texture, SpriteId::White) << "debris is chips, not dots";
    EXPECT_EQ(systems.dust->material->name, "BlastDust");
    EXPECT_EQ(systems.flash->burstCount, 0) << "the effects emit where things happen, never bursts of their own";
}

} // namespace
} // namespace bf::test
