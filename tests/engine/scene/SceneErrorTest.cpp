#include "SceneTestSupport.h"

#include "engine/scene/SceneError.h"

namespace bf::test {
namespace {

struct BadFile {
    const char* what;
    const char* text;
    const char* message; // the whole SceneError text
};

const char* cSharedTemplates = R"({ "templates": { "Shared": { "components": [ { "type": "Target" } ] } } })";

const BadFile cBadFiles[] = {
    {"syntax", "{ \"objects\": [ { \"name\": \"A\" } }",
     "scenes/Bad.json: parse error at line 1, column 32: syntax error while parsing array - unexpected '}'; expected ']'"},
    {"top level not an object", "[1]", "scenes/Bad.json: expected an object with \"objects\", \"templates\" and \"include\""},
    {"unknown top-level key", R"({ "objcts": [] })", "scenes/Bad.json: /objcts: unknown key 'objcts' (expected objects, templates, include)"},
    {"unknown object key", R"({ "objects": [ { "nmae": "A" } ] })",
     "scenes/Bad.json: /objects/0/nmae: unknown key 'nmae' of an object (expected name, tag, layer, active, position, rotation, "
     "scale, components, children, prefab)"},
    {"layer out of range", R"({ "objects": [ { "layer": 32 } ] })", "scenes/Bad.json: /objects/0/layer: expected a layer from 0 to 31, got 32"},
    {"bad position", R"({ "objects": [ { "position": [1, 2] } ] })", "scenes/Bad.json: /objects/0/position: expected [x, y, z], got [1,2]"},
    {"unknown type", R"({ "objects": [ {}, { "components": [ { "type": "Probee" } ] } ] })",
     "scenes/Bad.json: /objects/1/components/0/type: unknown type 'Probee'"},
    {"transform as a component", R"({ "objects": [ { "components": [ { "type": "Transform" } ] } ] })",
     "scenes/Bad.json: /objects/0/components/0/type: unknown type 'Transform' (the transform is set by position, rotation and scale)"},
    {"unknown field", R"({ "objects": [ { "components": [ { "type": "Probe", "mCont": 1 } ] } ] })",
     "scenes/Bad.json: /objects/0/components/0/mCont: unknown field 'mCont' of Probe"},
    {"inherited field on the wrong type", R"({ "objects": [ { "components": [ { "type": "Target", "mBonus": 1 } ] } ] })",
     "scenes/Bad.json: /objects/0/components/0/mBonus: unknown field 'mBonus' of Target"},
    {"wrong value type", R"({ "objects": [ { "components": [ { "type": "Probe", "mCount": "ten" } ] } ] })",
     "scenes/Bad.json: /objects/0/components/0/mCount: expected an integer, got a string"},
    {"fraction for an integer", R"({ "objects": [ { "components": [ { "type": "Probe", "mCount": 1.5 } ] } ] })",
     "scenes/Bad.json: /objects/0/components/0/mCount: expected an integer, got a number"},
    {"integer out of range", R"({ "objects": [ { "components": [ { "type": "Probe", "mCount": 3000000000 } ] } ] })",
     "scenes/Bad.json: /objects/0/components/0/mCount: integer 3000000000 is out of range"},
    {"element of a nested list", R"({ "objects": [ { "components": [ { "type": "Probe", "mGrid": [[1], [2, true]] } ] } ] })",
     "scenes/Bad.json: /objects/0/components/0/mGrid/1/1: expected an integer, got a boolean"},
    {"unknown enum name", R"({ "objects": [ { "components": [ { "type": "Probe", "mKind": "double" } ] } ] })",
     "scenes/Bad.json: /objects/0/components/0/mKind: unknown Kind 'double' (one of single, four, pierce, laser)"},
    {"bad colour", R"({ "objects": [ { "components": [ { "type": "Probe", "mColour": "#12345" } ] } ] })",
     "scenes/Bad.json: /objects/0/components/0/mColour: expected a colour \"#rrggbb\" or \"#rrggbbaa\", got '#12345'"},
    {"reference written as a string", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "mObject": "A" } ] } ] })",
     "scenes/Bad.json: /objects/0/components/0/mObject: expected {\"ref\": path} or null, got a string"},
    {"dangling reference", R"({ "objects": [ { "name": "A", "children": [ { "name": "B" } ],
        "components": [ { "type": "Probe", "mObject": {"ref": "A/C"} } ] } ] })",
     "scenes/Bad.json: /objects/0/components/0/mObject: no object at path 'A/C'"},
    {"reference to a missing component", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "mTarget": {"ref": "A"} } ] } ] })",
     "scenes/Bad.json: /objects/0/components/0/mTarget: object 'A' has no Target"},
    {"dangling reference in a list", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "mTargets": [null, {"ref": "Z"}] } ] } ] })",
     "scenes/Bad.json: /objects/0/components/0/mTargets/1: no object at path 'Z'"},
    {"dangling reference inside a template", R"({ "templates": { "Ball": { "children": [ { "name": "Core" } ],
        "components": [ { "type": "Probe", "mObject": {"ref": "Cor"} } ] } } })",
     "scenes/Bad.json: /templates/Ball/components/0/mObject: no object at path 'Cor' (inside template 'Ball')"},
    {"unknown template", R"({ "objects": [ {}, {}, {}, { "components": [ { "type": "Probe", "mBall": {"template": "Bal"} } ] } ],
        "templates": { "Ball": {} } })",
     "scenes/Bad.json: /objects/3/components/0/mBall: unknown template 'Bal'"},
    {"unknown asset", R"({ "objects": [ { "components": [ { "type": "Probe", "mClip": {"asset": "shot_9"} } ] } ] })",
     "scenes/Bad.json: /objects/0/components/0/mClip: unknown Clip asset 'shot_9'"},
    {"unknown prefab", R"({ "objects": [ { "prefab": "Gun" } ] })", "scenes/Bad.json: /objects/0/prefab: unknown template 'Gun'"},
    {"prefab with components", R"({ "objects": [ { "prefab": "Ball", "components": [] } ], "templates": { "Ball": {} } })",
     "scenes/Bad.json: /objects/0/components: unknown key 'components' of a prefab entry (it takes name, tag, layer, active, position, "
     "rotation, scale)"},
    {"template inside itself", R"({ "templates": { "A": { "children": [ { "prefab": "B" } ] }, "B": { "prefab": "A" } } })",
     "scenes/Bad.json: /templates/B/prefab: template 'A' contains itself"},
    {"missing include", R"({ "include": ["templates/none.json"] })", "scenes/Bad.json: /include/0: no file 'scenes/templates/none.json'"},
    {"include outside scenes", R"({ "include": ["../config/x.json"] })",
     "scenes/Bad.json: /include/0: '../config/x.json' is not a file inside scenes/"},
    {"include of itself", R"({ "include": ["Bad.json"] })", "scenes/Bad.json: /include/0: 'Bad.json' includes this file again"},
    {"template defined twice", R"({ "include": ["templates/shared.json"], "templates": { "Shared": {} } })",
     "scenes/Bad.json: /templates/Shared: template 'Shared' is also defined in scenes/templates/shared.json"},
    {"number beyond a double", R"({ "objects": [ { "components": [ { "type": "Probe", "mSpeed": 1e99999 } ] } ] })",
     "scenes/Bad.json: /objects/0/components/0/mSpeed: number overflow parsing '1e99999'"},
    {"number beyond a double in a list", R"({ "objects": [ { "position": [0, -2e400, 0] } ] })",
     "scenes/Bad.json: /objects/0/position/1: number overflow parsing '-2e400'"},
    {"the fuzz finding 33333e36465", "33333e36465", "scenes/Bad.json: number overflow parsing '33333e36465'"},
    {"number beyond a float", R"({ "objects": [ { "components": [ { "type": "Probe", "mSpeed": 1e300 } ] } ] })",
     "scenes/Bad.json: /objects/0/components/0/mSpeed: number 1e+300 is out of range"},
    {"position beyond a float", R"({ "objects": [ { "position": [1e39, 0, 0] } ] })",
     "scenes/Bad.json: /objects/0/position: expected [x, y, z], got [1e+39,0,0]"},
    {"error inside an included file", R"({ "include": ["templates/broken.json"] })",
     "scenes/templates/broken.json: /templates/X/components/0/mId: expected an integer, got a string"},
};

class BadSceneFile : public SceneFixture, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSceneFile, NamesTheFileAndTheJsonPath) {
    Write("templates/shared.json", cSharedTemplates);
    Write("templates/broken.json", R"({ "templates": { "X": { "components": [ { "type": "Target", "mId": "one" } ] } } })");
    auto path = Write("Bad.json", GetParam().text);
    for (bool validateOnly : {false, true}) {
        try {
            if (validateOnly)
                SceneFile::Validate(path);
            else
                SceneFile::Load(path);
            ADD_FAILURE() << GetParam().what << ": no error";
        } catch (const SceneError& e) {
            EXPECT_EQ(std::string(e.what()), GetParam().message) << GetParam().what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadSceneFile, ::testing::ValuesIn(cBadFiles), [](const auto& testCase) {
    std::string name;
    for (char c : std::string(testCase.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST_F(SceneFixture, AnUnreadableFileIsAnError) {
    try {
        SceneFile::Load(ContentFolder::Scenes() / "Nowhere.json");
        FAIL();
    } catch (const SceneError& e) {
        EXPECT_STREQ(e.what(), "scenes/Nowhere.json: cannot read the file");
    }
}

TEST_F(SceneFixture, AFixedFileLoadsAfterAFailure) {
    auto path = Write("Fix.json", R"({ "objects": [ { "components": [ { "type": "Probe", "mCount": "x" } ] } ] })");
    EXPECT_THROW(SceneFile::Load(path), SceneError);
    Write("Fix.json", R"({ "objects": [ { "components": [ { "type": "Probe", "mCount": 4 } ] } ] })");
    auto roots = SceneFile::Load(path)->Build(mEngine->CreateScene("Fix"));
    EXPECT_EQ(roots.at(0)->GetComponent<Probe>()->mCount, 4);
}

} // namespace
} // namespace bf::test
