#include "ShootingTestSupport.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shooting/Canon.h"
#include "shooting/PlayerCannon.h"

#include <optional>

using namespace bf;

namespace {

class PlayerControlTest : public test::ShootingFixture {
protected:
    glm::vec2 Icon() const { return glm::vec2(mRig->mAimIcon->transform().position()); }
};

TEST_F(PlayerControlTest, IconStopsAtTheScreenEdgesAndTheOffsetRecordsTheOvershoot) {
    LoadTestScene();
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    struct Case {
        glm::vec2 pointer;
        glm::vec2 icon;
        glm::vec2 offsetStep; // added to mAimOffset by each clamped placement
    };
    const Case cases[] = {
        {{-40, 300}, {0, 300}, {40, 0}},
        {{w + 25, 300}, {w, 300}, {-25, 0}},
        {{200, -10}, {200, 0}, {0, 10}},
        {{200, h + 5}, {200, h}, {0, -5}},
        {{-1, h + 1}, {0, h}, {1, -1}},
        {{100, 200}, {100, 200}, {0, 0}},
    };
    for (const Case& c : cases) {
        Press({270, 480});
        ASSERT_EQ(mRig->mAimOffset, glm::vec3(0.0f)) << "a press starts with no offset";
        // One drag frame places the icon twice: the drag step and the follow step.
        Drag(c.pointer);
        EXPECT_NEAR(glm::distance(Icon(), c.icon), 0.0f, 1e-3f) << c.pointer.x << ", " << c.pointer.y;
        EXPECT_NEAR(glm::distance(glm::vec2(mRig->mAimOffset), 2.0f * c.offsetStep), 0.0f, 1e-3f)
            << c.pointer.x << ", " << c.pointer.y;
        EXPECT_EQ(glm::vec2(mRig->mLastPos), c.pointer) << "the pointer itself is kept unclamped";
        Release(c.pointer);
        EXPECT_FALSE(mRig->mAimIcon->activeSelf());
        EXPECT_FALSE(mRig->mIsMoving);
    }
}

TEST_F(PlayerControlTest, PressOnTheInterfaceIsNoAimButTheHiddenIconFollows) {
    LoadTestScene();
    // A button-sized target at the bottom left of the screen.
    mEngine->BeginBuild();
    GameObject* canvas = GameObject::Create("UI");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<EventSystem>();
    GameObject* button = RectTransform::CreateObject("Button", &canvas->transform());
    button->GetComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200});
    button->AddComponent<Image>();
    mEngine->EndBuild();
    Step();

    Press({40, 40});
    EXPECT_FALSE(mRig->mIsMoving);
    EXPECT_FALSE(mShots->mIsMoving);
    EXPECT_FALSE(mRig->mAimIcon->activeSelf());
    Drag({270, 430});
    EXPECT_NEAR(glm::distance(Icon(), glm::vec2(270, 430)), 0.0f, 1e-3f) << "the hidden icon follows";
    Release({270, 430});
    EXPECT_EQ(mShots->mSingleCount, 10) << "the release of a press on the interface fires nothing";
    EXPECT_EQ(CountObjects("Ball"), 0);
}

// Presses the mouse inside a frame, after the input step and before the rig reads the input.
class MidFramePress : public Behaviour {
public:
    MidFramePress() { Engine::SetExecutionOrder<MidFramePress>(TouchManager::cExecutionOrder - 100); }
    std::optional<glm::vec2> mAt;
    void Update() override {
        if (mAt)
            Input::PressMouse(0, *mAt);
        mAt.reset();
    }
};

// The one difference between the rig and the shot controller: a finger lifted in a frame whose
// press lands on the interface still ends the rig's aim (its icon goes), but fires nothing.
TEST_F(PlayerControlTest, AFingerLiftedAsAPressLandsOnTheInterfaceEndsTheAimAndFiresNothing) {
    LoadTestScene();
    mEngine->BeginBuild();
    GameObject* canvas = GameObject::Create("UI");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<EventSystem>();
    GameObject* button = RectTransform::CreateObject("Button", &canvas->transform());
    button->GetComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200});
    button->AddComponent<Image>();
    auto* mouse = GameObject::Create("Mouse")->AddComponent<MidFramePress>();
    mEngine->EndBuild();
    Step();

    ScriptedInput::SetPointer(ScriptedInput::Pointer::Touch);
    Press({270, 480});
    ASSERT_TRUE(mRig->mIsMoving);
    ASSERT_TRUE(mShots->mIsMoving);
    mouse->mAt = glm::vec2(40, 40);
    Release({270, 480});
    EXPECT_FALSE(mRig->mIsMoving) << "the rig lets go";
    EXPECT_FALSE(mRig->mAimIcon->activeSelf());
    EXPECT_TRUE(mShots->mIsMoving) << "the shot controller saw no release";
    EXPECT_EQ(mShots->mSingleCount, 10);
    EXPECT_EQ(CountObjects("Ball"), 0);
}

TEST_F(PlayerControlTest, SecondFingerStopsTheFollowStep) {
    LoadTestScene();
    ScriptedInput::SetPointer(ScriptedInput::Pointer::Touch);
    Press({100, 400});
    EXPECT_TRUE(mRig->mIsMoving);
    Input::TouchDown(1, {400, 100}); // a second finger, held
    Drag({150, 420});
    // The drag step moves the icon once; the follow step is off with two fingers.
    EXPECT_NEAR(glm::distance(Icon(), glm::vec2(150, 420)), 0.0f, 1e-3f);
    Release({150, 420});
    EXPECT_EQ(CountObjects("Ball"), 1) << "the first finger's release fires";
}

TEST_F(PlayerControlTest, CannonInfoGoesToTheRigAndTheShotController) {
    LoadTestScene();
    auto* cannon = GameObject::Find("Cannon_01")->GetComponent<PlayerCannon>();
    ASSERT_NE(cannon, nullptr);
    mShots->mCannonRoot = nullptr;
    cannon->UpdateCannonInfo();
    GameObject* root = GameObject::Find("BattleRig/Cannon_01/CannonRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(mShots->mCannonRoot.get(), &root->transform());
    EXPECT_EQ(mRig->mFirePoint.get(), &GameObject::Find("ShootPoint")->transform());
    EXPECT_EQ(mRig->mBallTemplate, mShots->Ball);
}

TEST_F(PlayerControlTest, TurretTurnsAboutTheVerticalOnly) {
    LoadTestScene();
    GameObject* turret = GameObject::Create("Turret");
    turret->transform().SetPosition({5, 1, 5});
    turret->AddComponent<Canon>();
    Step();
    // Aimed at the sky: nothing within 60 units, so it turns towards the world origin.
    Press({270, 955});
    glm::vec3 forward = turret->transform().forward();
    EXPECT_NEAR(glm::distance(forward, glm::normalize(glm::vec3(-5, 0, -5))), 0.0f, 1e-4f);
    Release({270, 955});
    // Aimed at the blocks: it faces the aimed point, level.
    Press(mAim);
    forward = turret->transform().forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    EXPECT_GT(forward.z, 0.5f);
    EXPECT_LT(forward.x, 0.0f);
}

} // namespace
