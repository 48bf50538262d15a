#include "CoreTestSupport.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

using namespace bf;
using bf::test::MakeRecorder;

TEST(Destroy, TakesEffectAtTheEndOfTheFrame) {
    std::vector<std::string> journal; // outlives the engine, whose shutdown still reports
    Engine engine;
    auto* recorder = MakeRecorder("doomed", journal);
    Ref<GameObject> ref(&recorder->gameObject());
    Ref<bf::test::Recorder> componentRef(recorder);
    engine.Frame();
    Object::Destroy(&recorder->gameObject());
    EXPECT_TRUE(ref); // still there until the frame ends
    engine.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(journal.back(), "doomed.OnDestroy");
    EXPECT_EQ(GameObject::Find("doomed"), nullptr);
}

TEST(Destroy, ReachingThroughANullReferenceThrows) {
    Engine engine;
    Ref<GameObject> ref(GameObject::Create("x"));
    Object::Destroy(ref.get());
    engine.Frame();
    EXPECT_THROW(ref->SetActive(false), NullReferenceError);
    Ref<GameObject> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW((void)empty->name(), NullReferenceError);
}

TEST(Destroy, DestroysChildrenWithTheParent) {
    std::vector<std::string> journal; // outlives the engine, whose shutdown still reports
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    auto* child = MakeRecorder("child", journal, parent);
    Ref<GameObject> childRef(&child->gameObject());
    Object::Destroy(parent);
    engine.Frame();
    EXPECT_FALSE(childRef);
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[journal.size() - 2], "child.OnDisable");
    EXPECT_EQ(journal.back(), "child.OnDestroy");
}

TEST(Destroy, AfterADelayInGameSeconds) {
    Engine engine;
    Ref<GameObject> ref(GameObject::Create("timed"));
    Object::Destroy(ref.get(), 0.5f);
    int frames = 0;
    while (ref && frames < 100) {
        engine.Frame();
        ++frames;
    }
    // Frames start at t = 0, 1/60, ...; the first frame at t >= 0.5 is frame 31.
    EXPECT_EQ(frames, 31);
}

TEST(Destroy, AComponentAloneLeavesTheObject) {
    std::vector<std::string> journal; // outlives the engine, whose shutdown still reports
    Engine engine;
    auto* recorder = MakeRecorder("host", journal);
    GameObject* host = &recorder->gameObject();
    Object::Destroy(recorder);
    engine.Frame();
    EXPECT_EQ(host->GetComponent<bf::test::Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("host"), host);
}

namespace {

std::vector<std::string> NamesIn(const Scene& scene) {
    std::vector<std::string> names;
    for (const auto& object : scene.objects())
        names.push_back(object->name());
    return names;
}

} // namespace

// Leaving a scene costs O(1) and leaves a hole; the scene still reads in creation order, and
// objects made after a destroy keep their places too.
TEST(Destroy, TheSceneKeepsItsOrderAcrossDestroys) {
    Engine engine;
    Scene& scene = engine.CreateScene("Level");
    engine.SetActiveScene(&scene);
    std::vector<GameObject*> made;
    for (const char* name : {"a", "b", "c", "d", "e"})
        made.push_back(GameObject::Create(name));
    Object::Destroy(made[1]);
    Object::Destroy(made[3]);
    engine.Frame();
    EXPECT_EQ(NamesIn(scene), (std::vector<std::string>{"a", "c", "e"}));
    GameObject::Create("f");
    Object::Destroy(made[0]);
    engine.Frame();
    EXPECT_EQ(NamesIn(scene), (std::vector<std::string>{"c", "e", "f"}));
    EXPECT_EQ(GameObject::Find("e"), made[4]);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    ASSERT_EQ(scene.GetRootGameObjects().size(), 3u);
    EXPECT_EQ(scene.GetRootGameObjects()[0], made[2]);
}

// A subtree goes in stages: every component is disabled before any is told it is destroyed,
// and then the whole subtree leaves the scene together.
TEST(Destroy, ASubtreeDisablesAllBeforeAnyOnDestroy) {
    std::vector<std::string> journal; // outlives the engine, whose shutdown still reports
    Engine engine;
    Scene& scene = engine.CreateScene("Level");
    engine.SetActiveScene(&scene);
    GameObject* root = GameObject::Create("root");
    GameObject::Create("bystander");
    MakeRecorder("a", journal, root);
    auto* b = MakeRecorder("b", journal, root);
    MakeRecorder("c", journal, &b->gameObject());
    engine.Frame();
    const size_t before = journal.size();
    Object::Destroy(root);
    engine.Frame();
    std::vector<std::string> ends;
    for (size_t i = before; i < journal.size(); ++i)
        if (journal[i].ends_with("OnDisable") || journal[i].ends_with("OnDestroy"))
            ends.push_back(journal[i]);
    EXPECT_EQ(ends, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "c.OnDisable", "a.OnDestroy", "b.OnDestroy", "c.OnDestroy"}));
    EXPECT_EQ(NamesIn(scene), (std::vector<std::string>{"bystander"}));
}
