#include "ScreensFixture.h"

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "shooting/PlayerCannon.h"
#include "shooting/PlayerControl.h"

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

// "Drag to aim" stands in the open field above the cannon, never on it.
TEST_F(StartHintTest, TheHintStandsAboveTheCannon) {
    for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(768, 1024), glm::ivec2(390, 844), glm::ivec2(360, 840)}) {
        SCOPED_TRACE(fmt::format("{}x{}", screen.x, screen.y));
        Input::SetScreenSize(screen);
        Step(2);
        ASSERT_NE(PlayerControl::mInstance, nullptr);
        std::vector<PlayerCannon*> cannons =
            PlayerControl::mInstance->transform().root()->gameObject().GetComponentsInChildren<PlayerCannon>();
        ASSERT_FALSE(cannons.empty());
        ASSERT_TRUE(cannons.front()->mFirePoint);
        const glm::vec3 muzzle = Camera::main()->WorldToScreenPoint(cannons.front()->mFirePoint->position());
        auto corners = MainUI::mInstance->mHomePanel->mShotStarBtn->GetComponent<RectTransform>()->GetWorldCorners();
        const float bottom = std::min(corners[0].y, corners[3].y);
        // The muzzle is the cannon's highest point at rest; a ball's width of air above it.
        EXPECT_GT(bottom, muzzle.y + 0.02f * static_cast<float>(screen.y)) << "the hint's foot " << bottom << ", the muzzle " << muzzle.y;
    }
}

} // namespace
