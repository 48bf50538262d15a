#include "SceneTestSupport.h"

#include "engine/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpritePainter.h"
#include "engine/render/Sprites.h"
#include "engine/scene/SceneError.h"
#include "engine/ui/Image.h"

namespace bf::test {
namespace {

class EngineTypesFixture : public SceneFixture {
protected:
    EngineTypesFixture() { mWantEngine = false; }
};

TEST_F(EngineTypesFixture, EngineComponentsCanBeWrittenInScenes) {
    RegisterEngineTypes();
    RegisterEngineTypes(); // twice is harmless
    auto path = Write("Engine.json", R"({ "objects": [
      { "name": "Block", "components": [
          { "type": "Rigidbody", "mass": 30, "isKinematic": true, "constraints": "FreezeRotation", "collisionDetectionMode": "Discrete" },
          { "type": "BoxCollider", "size": [2, 1, 1], "isTrigger": false, "center": [0, 0.5, 0] },
          { "type": "MeshRenderer", "mesh": "Sphere", "color": "#ff0000" } ] },
      { "name": "Ball", "components": [ { "type": "SphereCollider", "radius": 0.3 }, { "type": "AudioSource", "volume": 0.5 } ] },
      { "name": "Line", "components": [ { "type": "LineRenderer", "startWidth": 0.2, "positions": [[0, 0, 0], [1, 2, 3]],
                                           "colors": ["#ffffff", "#ffffff00"], "textureMode": "Tile" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [720, 1280] } ],
        "children": [ { "name": "Bar", "components": [
            { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [100, 20] },
            { "type": "Image", "sprite": "Bar", "type_": 0 } ] } ] }
    ] })");
    // "type_" is a typo: the whole file is refused with its path.
    try {
        SceneFile::Validate(path);
        FAIL();
    } catch (const SceneError& e) {
        EXPECT_STREQ(e.what(), "scenes/Engine.json: /objects/3/children/0/components/1/type_: unknown field 'type_' of Image");
    }
    std::string text;
    {
        std::ifstream in(path);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    text.replace(text.find(", \"type_\": 0"), std::string(", \"type_\": 0").size(), ", \"fillAmount\": 0.5, \"color\": [1, 1, 1, 1]");
    Write("Engine.json", text);
    EXPECT_NO_THROW(SceneFile::Validate(path));
    for (const char* type : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "Camera", "MeshRenderer", "LineRenderer",
                             "ParticleSystem", "Canvas", "RectTransform", "Image", "Text", "Button", "Animator", "EventSystem",
                             "AudioSource", "AudioListener"})
        EXPECT_NE(TypeRegistry::Find(type), nullptr) << type;
    EXPECT_FALSE(TypeRegistry::Find("Collider")->creatable());
}

} // namespace
} // namespace bf::test

namespace bf::test {
namespace {

// Images name sprites as the library knows them, registered ones included; a wrong name or
// number is refused with its path and the names there are.
TEST_F(EngineTypesFixture, ImagesNameTheSpritesOfTheLibrary) {
    RegisterEngineTypes();
    SpriteId flag = Sprites::Register("TestFlag", [](SpritePainter& p) { p.Fill([](glm::vec2) { return -1.0f; }, glm::vec4(1.0f)); });
    auto scene = [&](const std::string& sprite) {
        return Write("Sprites.json", R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ],
          "children": [ { "name": "Icon", "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": )" +
                                             sprite + R"( } ] } ] } ] })");
    };
    Engine engine;
    auto roots = SceneFile::Load(scene("\"TestFlag\""))->Build(engine.CreateScene("Sprites"));
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->transform().GetChild(0)->gameObject().GetComponent<Image>()->sprite, flag);
    SceneFile::ClearCache();
    roots = SceneFile::Load(scene("2"))->Build(engine.CreateScene("Numbered"));
    EXPECT_EQ(roots[0]->transform().GetChild(0)->gameObject().GetComponent<Image>()->sprite, SpriteId::RoundedPanel);

    const std::pair<const char*, const char*> cases[] = {
        {"\"Flag\"", "unknown sprite 'Flag' (one of None, White, "},
        {"9999", "no sprite number 9999"},
        {"true", "expected a sprite name or number, got "},
    };
    for (const auto& [value, message] : cases) {
        SCOPED_TRACE(value);
        SceneFile::ClearCache();
        try {
            SceneFile::Validate(scene(value));
            FAIL();
        } catch (const SceneError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("/objects/0/children/0/components/1/sprite: "), std::string::npos) << what;
            EXPECT_NE(what.find(message), std::string::npos) << what;
        }
    }
}

} // namespace
} // namespace bf::test
