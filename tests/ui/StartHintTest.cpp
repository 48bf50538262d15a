#include "ScreensFixture.h"

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "shooting/PlayerCannon.h"
#include "shooting/PlayerControl.h"
#include "structure/HitBox.h"
#include "structure/ModelContrller.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

using namespace bf;

namespace {

// The first level as a player first sees it, start hint up, on portrait screens of every shape.
class StartHintTest : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        StartUntilTheBannerIsUp();
        ASSERT_TRUE(FirstLevelUnderTheBanner()) << "no first level with its banner";
        MainUI::mInstance->mHomePanel->mShotStarBtn->SetActive(true);
    }
    void TearDown() override {
        Input::SetScreenSize(Screen::cDefaultSize);
        ScreensFixture::TearDown();
    }
};

// "Drag to aim" stands in the open field between the cannon and the ammunition tray, never on
// the cannon and never over the fort.
TEST_F(StartHintTest, TheHintStandsOffTheCannonAndTheFort) {
    for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(768, 1024), glm::ivec2(390, 844), glm::ivec2(360, 840)}) {
        SCOPED_TRACE(fmt::format("{}x{}", screen.x, screen.y));
        Input::SetScreenSize(screen);
        Step(2);
        ASSERT_NE(PlayerControl::mInstance, nullptr);
        std::vector<PlayerCannon*> cannons =
            PlayerControl::mInstance->transform().root()->gameObject().GetComponentsInChildren<PlayerCannon>();
        ASSERT_FALSE(cannons.empty());
        const Transform* base = cannons.front()->transform().Find("Base");
        ASSERT_NE(base, nullptr);
        // The lowest point of the cannon's round base on the screen: its near rim.
        const Transform& t = *base;
        const glm::vec3 half = t.lossyScale() * 0.5f;
        float baseBottom = 1e9f;
        for (glm::vec3 corner : {glm::vec3(-half.x, -half.y, -half.z), glm::vec3(half.x, -half.y, -half.z)})
            baseBottom = std::min(baseBottom, Camera::main()->WorldToScreenPoint(t.position() + corner).y);
        float fortBottom = 1e9f;
        for (const Ref<HitBox>& block : ModelContrller::mInstance->mHitbox)
            if (block)
                fortBottom = std::min(fortBottom, Camera::main()->WorldToScreenPoint(block->transform().position()).y);
        auto corners = MainUI::mInstance->mHomePanel->mShotStarBtn->GetComponent<RectTransform>()->GetWorldCorners();
        const float top = std::max(corners[1].y, corners[2].y);
        EXPECT_LT(top, baseBottom) << "the hint's top " << top << ", the cannon's foot " << baseBottom;
        EXPECT_LT(top, fortBottom);
    }
}

} // namespace
