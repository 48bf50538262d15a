/*
 * Checks copies made from templates in a JSON file: references must point into the copy that holds
 * them, also for prefabs nested in another template, and a copy that fails must leave no objects.
 * The tests fetch a template with Get, create a scene for the copies and call Instantiate.
 * ExpectPointsInside then compares a copy's references with what is found by name under that same
 * copy.
 */
#include "SceneTestSupport.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/SceneError.h"

#include <glm/gtc/epsilon.hpp>

namespace bf::test {
namespace {

// Compares each component with a tolerance, since turning by 90 degrees leaves small float errors.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// References are paths from the template's root: "Core/Spark" is a grandchild and "" the root
// itself. In Pair, First keeps Ball's position while Second replaces it.
const char* cProjectiles = R"({
  "templates": {
    "Ball": { "position": [0, 3, 0], "rotation": [0, 90, 0],
              "components": [ { "type": "Probe", "mTarget": {"ref": "Core"}, "mObject": {"ref": "Core/Spark"},
                                "mRoot": {"ref": ""}, "mAllTargets": {"inChildren": "."}, "mBall": {"template": "Ball"},
                                "mClip": {"asset": "shot_1"}, "mMass": 2 } ],
              "children": [ { "name": "Core", "position": [0, 0, 1], "components": [ { "type": "Target", "mId": 5 } ],
                              "children": [ { "name": "Spark" } ] } ] },
    "Pair": { "children": [ { "prefab": "Ball", "name": "First" }, { "prefab": "Ball", "name": "Second", "position": [4, 0, 0] } ] }
  }
})";

class TemplateFixture : public SceneFixture {
protected:
    // Only the template is handed on, so it has to work after the local file handle is gone.
    std::shared_ptr<Template> Get(const std::string& id) {
        Write("templates/projectiles.json", cProjectiles);
        auto file = SceneFile::Load(ContentFolder::Scenes() / "templates/projectiles.json");
        return file->GetTemplate(id);
    }
};

// A failed ASSERT leaves only this helper; the calling test goes on. The Awake flags at the end
// show that references and mass were filled before Awake ran.
void ExpectPointsInside(GameObject* copy) {
    auto* probe = copy->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    Transform* core = copy->transform().Find("Core");
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(probe->mTarget.get(), core->gameObject().GetComponent<Target>());
    EXPECT_EQ(probe->mObject.get(), &core->Find("Spark")->gameObject());
    EXPECT_EQ(probe->mRoot.get(), &copy->transform());
    ASSERT_EQ(probe->mAllTargets.size(), 1u);
    EXPECT_EQ(probe->mAllTargets[0].get(), core->gameObject().GetComponent<Target>());
    EXPECT_TRUE(probe->mAwakeSawTarget);
    EXPECT_TRUE(probe->mAwakeSawObject);
    EXPECT_TRUE(probe->mAwakeSawMass);
}

TEST_F(TemplateFixture, EachCopyReferencesItself) {
    auto ball = Get("Ball");
    ASSERT_TRUE(ball);
    mEngine->CreateScene("Level");
    GameObject* a = Instantiate(ball, glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0));
    GameObject* b = Instantiate(ball, glm::vec3(-10, 0, 0), EulerToQuat(glm::vec3(0, 90, 0)));
    ASSERT_NE(a, b);
    ExpectPointsInside(a);
    ExpectPointsInside(b);
    EXPECT_NE(a->GetComponent<Probe>()->mTarget.get(), b->GetComponent<Probe>()->mTarget.get());
    EXPECT_EQ(a->name(), "Ball");
    EXPECT_TRUE(Near(a->transform().position(), glm::vec3(10, 0, 0)));
    // The given pose replaces the template's own: Core's offset (0, 0, 1) is added to (10, 0, 0)
    // without Ball's 90 degree turn.
    EXPECT_TRUE(Near(a->transform().Find("Core")->position(), glm::vec3(10, 0, 1)));
    // Here the 90 degrees about y turn Core's offset (0, 0, 1) into (1, 0, 0), and -10 + 1 gives
    // -9.
    EXPECT_TRUE(Near(b->transform().Find("Core")->position(), glm::vec3(-9, 0, 0)));
    // A template can name itself (a ball that spawns balls): the field holds the same template.
    EXPECT_EQ(a->GetComponent<Probe>()->mBall.get(), ball.get());

    // Destroying one copy leaves the other whole.
    Object::Destroy(a);
    mEngine->Frame();
    ExpectPointsInside(b);
}

TEST_F(TemplateFixture, CopiesAtTheTemplatePoseUnderAParent) {
    auto ball = Get("Ball");
    mEngine->CreateScene("Level");
    GameObject* holder = GameObject::Create("Holder");
    holder->transform().SetPosition(glm::vec3(0, 0, 100));
    // Without a pose argument the template's own pose is used, local to the parent: (0, 3, 0)
    // under (0, 0, 100) ends at (0, 3, 100) in the world.
    GameObject* copy = Instantiate(ball, &holder->transform());
    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    EXPECT_TRUE(Near(copy->transform().localPosition(), ball->position()));
    EXPECT_TRUE(Near(copy->transform().position(), glm::vec3(0, 3, 100)));
    // Ball's own 90 degree turn about y takes the forward axis from z to x.
    EXPECT_TRUE(Near(copy->transform().forward(), glm::vec3(1, 0, 0)));
    EXPECT_EQ(copy->scene(), holder->scene());
}

TEST_F(TemplateFixture, NestedPrefabsResolveInsideTheirOwnCopy) {
    auto pair = Get("Pair");
    mEngine->CreateScene("Level");
    // The second round shows that making a copy does not alter the template.
    for (int round = 0; round < 2; ++round) {
        GameObject* copy = Instantiate(pair);
        ASSERT_EQ(copy->transform().childCount(), 2u);
        for (const char* name : {"First", "Second"}) {
            Transform* ball = copy->transform().Find(name);
            ASSERT_NE(ball, nullptr) << name;
            ExpectPointsInside(&ball->gameObject());
        }
        EXPECT_TRUE(Near(copy->transform().Find("Second")->localPosition(), glm::vec3(4, 0, 0)));
        EXPECT_TRUE(Near(copy->transform().Find("First")->localPosition(), glm::vec3(0, 3, 0)));
    }
}

TEST_F(TemplateFixture, AFailedCopyLeavesNothingBehind) {
    auto ball = Get("Ball");
    Scene& level = mEngine->CreateScene("Level");
    // Cleared after Get, so that the clip is missed while copying and not while reading the file.
    AssetLibrary::Clear(); // the clip the template names is gone
    try {
        Instantiate(ball);
        FAIL() << "expected a SceneError";
    } catch (const SceneError& e) {
        EXPECT_STREQ(e.what(), "scenes/templates/projectiles.json: /templates/Ball/components/0/mClip: unknown Clip asset 'shot_1'");
    }
    // The objects built before the clip was missed must be gone again, and after a frame no
    // behaviour of theirs may be counted either.
    EXPECT_TRUE(level.objects().empty());
    mEngine->Frame();
    EXPECT_EQ(mEngine->behaviourCount(), 0u);
}

TEST_F(TemplateFixture, AnEmptyTemplateFieldThrowsNullReference) {
    std::shared_ptr<Template> none;
    EXPECT_THROW(Instantiate(none, glm::vec3(0), glm::quat(1, 0, 0, 0)), NullReferenceError);
}

TEST_F(TemplateFixture, AssetsCanComeFromAResolver) {
    // Removes the registered shot_1, so the clip can come only from the resolver.
    AssetLibrary::Clear();
    int made = 0;
    AssetLibrary::SetResolver<Clip>([&made](const std::string& id) -> std::shared_ptr<Clip> {
        if (id != "shot_1")
            return nullptr;
        ++made;
        return std::make_shared<Clip>(Clip{id});
    });
    auto ball = Get("Ball");
    mEngine->CreateScene("Level");
    GameObject* a = Instantiate(ball);
    GameObject* b = Instantiate(ball);
    // Compares the shared pointers: both copies hold one and the same Clip.
    EXPECT_EQ(a->GetComponent<Probe>()->mClip, b->GetComponent<Probe>()->mClip);
    EXPECT_EQ(made, 1); // made once, then kept
    // A resolver that returns null makes Get return an empty pointer rather than throw.
    EXPECT_FALSE(AssetLibrary::Get<Clip>("other"));
}

} // namespace
} // namespace bf::test
