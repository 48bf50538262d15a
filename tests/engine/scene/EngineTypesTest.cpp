#include "SceneTestSupport.h"

#include "engine/EngineTypes.h"
#include "engine/scene/SceneError.h"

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
