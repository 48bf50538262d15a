// What the player reads while aiming, in the real game and through the real input path: the
// landing ring on the surface the shot meets, and an aim ring of one size whichever way the
// screen is held.
#include "ScreensFixture.h"

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Screen.h"
#include "shooting/LandingMark.h"
#include "shooting/PlayerControl.h"
#include "shooting/ProjectileThrow.h"
#include "shooting/TouchManager.h"
#include "structure/HitBox.h"

#include <fmt/format.h>

#include <algorithm>

using namespace bf;

namespace {

class AimReadabilityTest : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        StartUntilTheBannerIsUp();
        ASSERT_TRUE(FirstLevelUnderTheBanner()) << "no first level";
        Step(30); // the wall settles on the ground
    }
    void TearDown() override {
        ScriptedInput::Clear();
        Input::SetScreenSize(Screen::cDefaultSize);
        ScreensFixture::TearDown();
    }

    static glm::vec2 OnScreen(const glm::vec3& world) { return glm::vec2(Camera::main()->WorldToScreenPoint(world)); }
    // The middle of the wall's lowest row, seen from the camera.
    static glm::vec3 LowBlock() {
        glm::vec3 best(0.0f);
        float bestScore = 1e9f;
        for (const Ref<HitBox>& block : ModelContrller::mInstance->mHitbox)
            if (block) {
                glm::vec3 p = block->transform().position();
                float score = p.y * 10.0f + std::abs(p.x);
                if (score < bestScore) {
                    bestScore = score;
                    best = p;
                }
            }
        return best;
    }
    static LandingMark& Mark() { return *GameObject::Find("LandingMark")->GetComponent<LandingMark>(); }
    static ProjectileThrow& Launcher() {
        return *PlayerControl::mInstance->mTouchManager->shootMgr->GetComponent<ProjectileThrow>();
    }
    void Press(glm::vec2 at) {
        ScriptedInput::Queue(ScriptedEvent::Down(at));
        Step(1);
        ScriptedInput::Queue(ScriptedEvent::Move(at + glm::vec2(0.0f, 1.0f)));
        Step(1);
    }
    void Release(glm::vec2 at) {
        ScriptedInput::Queue(ScriptedEvent::Up(at));
        Step(1);
    }
};

TEST_F(AimReadabilityTest, TheLandingRingSitsWhereThePreviewEndsInTheColourOfWhatItMeets) {
    struct Case {
        const char* name;
        glm::vec3 aimAt; // world point under the aim
        bool onBlock;
    };
    const glm::vec3 wallFront = LowBlock() - glm::vec3(0.0f, 0.0f, 0.5f);
    const Case cases[] = {
        // The ground first: a shot there leaves the wall standing for the next case.
        {"the ground before the wall", glm::vec3(wallFront.x + 2.0f, 0.0f, wallFront.z - 4.0f), false},
        {"a block of the wall", wallFront, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec2 at = OnScreen(c.aimAt);
        Press(at);
        LineRenderer& ring = *Mark().ring();
        const LineRenderer& preview = *Launcher().line;
        ASSERT_GE(preview.positionCount(), 2) << "a preview is up";
        ASSERT_GT(ring.positionCount(), 8) << "and the ring with it";
        glm::vec3 centre(0.0f);
        for (const glm::vec3& p : ring.positions())
            centre += p / static_cast<float>(ring.positionCount());
        // The far end of the preview is its first point.
        EXPECT_LT(glm::distance(centre, preview.GetPosition(0)), 0.1f) << "the ring is centred on the preview's end";
        glm::vec4 expected = c.onBlock ? Mark().mBlockColor : Mark().mGroundColor;
        EXPECT_NEAR(ring.startColor().r, expected.r, 1e-3f);
        EXPECT_NEAR(ring.startColor().b, expected.b, 1e-3f);
        Release(at);
        EXPECT_EQ(ring.positionCount(), 0) << "the shot is away: no ring";
        Step(120);
    }
}

TEST_F(AimReadabilityTest, TheAimRingIsOneShareOfTheShortSideInEveryOrientation) {
    struct Case {
        const char* name;
        glm::ivec2 screen;
    };
    const Case cases[] = {{"portrait 540x960", {540, 960}}, {"landscape 1280x720", {1280, 720}}, {"desktop 1920x1080", {1920, 1080}}};
    // One press held through every screen: only the canvas's scale changes the ring.
    Press(glm::vec2(270.0f, 500.0f));
    GameObject& icon = *PlayerControl::mInstance->mAimIcon;
    float first = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::SetScreenSize(c.screen);
        Step(2);
        ASSERT_TRUE(icon.activeInHierarchy());
        auto corners = icon.GetComponent<RectTransform>()->GetWorldCorners();
        float share = (corners[2].x - corners[0].x) / static_cast<float>(std::min(c.screen.x, c.screen.y));
        if (first == 0.0f)
            first = share;
        EXPECT_NEAR(share, first, 1e-4f);
        EXPECT_LT(share, 0.25f) << "small enough to leave the fort in sight";
    }
}

} // namespace
