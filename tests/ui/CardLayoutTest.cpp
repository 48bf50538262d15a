#include "ScreensFixture.h"

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "shooting/PlayerControl.h"
#include "shooting/TouchManager.h"

#include <fmt/format.h>

#include <string>
#include <vector>

using namespace bf;

namespace {

struct Box {
    std::string name;
    glm::vec2 min;
    glm::vec2 max;
    float centreX() const { return 0.5f * (min.x + max.x); }
};

Box BoxOf(const GameObject& object) {
    auto corners = object.GetComponent<RectTransform>()->GetWorldCorners();
    Box box{object.name(), glm::vec2(corners[0]), glm::vec2(corners[0])};
    for (const glm::vec3& corner : corners) {
        box.min = glm::min(box.min, glm::vec2(corner));
        box.max = glm::max(box.max, glm::vec2(corner));
    }
    return box;
}

// The victory and chest cards of the real scenes, on the game's own 9:16 and on the extremes.
constexpr glm::ivec2 cScreens[] = {{540, 960}, {768, 1024}, {360, 840}, {1280, 720}};

class CardLayoutTest : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        StartUntilTheBannerIsUp();
        ASSERT_TRUE(FirstLevelUnderTheBanner()) << "no first level with its banner";
        mWin = MainUI::mInstance->mWinPanel.get();
        // Offered after a recorded shot; the screen would hide it again without one.
        mReplayRow = mWin->mReplayBtn.get();
        mWin->mReplayBtn = nullptr;
        mWin->mReplayPlayBtn = nullptr;
        mWin->mReplaySaveBtn = nullptr;
        // And SHARE beside them, as when the run keeps the level's input.
        WinPanel::sOnShare = [] {};
    }
    void TearDown() override {
        Input::SetScreenSize(Screen::cDefaultSize);
        ScreensFixture::TearDown();
    }

    // The victory screen of `level` with the replay offered, as after a shot that played out.
    void ShowVictory(int level) {
        SetLevel(level);
        mWin->ShowPanel();
        mReplayRow->SetActive(true);
        Step(2);
    }

    // Every button and text the card shows lies inside it (its ribbon over the top edge, and
    // the chest's plane when that is open, count as the card), and no two buttons overlap.
    void ExpectEverythingInsideTheCard() {
        Box card = BoxOf(*GameObject::Find("MainUI/WinPanel/Card"));
        for (GameObject* part : {GameObject::Find("MainUI/WinPanel/Card/Ribbon"), mWin->mGetChestPlane.get()})
            if (part != nullptr && part->activeInHierarchy()) {
                Box box = BoxOf(*part);
                card.min = glm::min(card.min, box.min);
                card.max = glm::max(card.max, box.max);
            }
        std::vector<Box> buttons;
        for (Button* button : mWin->gameObject().GetComponentsInChildren<Button>())
            buttons.push_back(BoxOf(button->gameObject()));
        std::vector<Box> parts = buttons;
        for (Text* text : mWin->gameObject().GetComponentsInChildren<Text>())
            parts.push_back(BoxOf(text->gameObject()));
        ASSERT_GE(buttons.size(), 4u) << "REPLAY, SAVE, SHARE and NEXT or CLAIM";
        for (const Box& part : parts)
            EXPECT_TRUE(part.min.x >= card.min.x && part.min.y >= card.min.y && part.max.x <= card.max.x && part.max.y <= card.max.y)
                << fmt::format("{} spans x {:.0f}..{:.0f}, y {:.0f}..{:.0f}; the card x {:.0f}..{:.0f}, y {:.0f}..{:.0f}", part.name,
                               part.min.x, part.max.x, part.min.y, part.max.y, card.min.x, card.max.x, card.min.y, card.max.y);
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                glm::vec2 overlap = glm::min(buttons[i].max, buttons[j].max) - glm::max(buttons[i].min, buttons[j].min);
                EXPECT_FALSE(overlap.x > 0.5f && overlap.y > 0.5f) << buttons[i].name << " and " << buttons[j].name << " overlap";
            }
    }

    WinPanel* mWin = nullptr;
    GameObject* mReplayRow = nullptr;
};

TEST_F(CardLayoutTest, ReplaySaveAndShareSitInsideTheVictoryCardAndTheChestCard) {
    for (glm::ivec2 screen : cScreens) {
        SCOPED_TRACE(fmt::format("{}x{}", screen.x, screen.y));
        Input::SetScreenSize(screen);
        ShowVictory(5);
        for (int frame = 0; frame < 200 && !mWin->mNextBtn->activeInHierarchy(); ++frame)
            Step(1);
        ASSERT_TRUE(mWin->mNextBtn->activeInHierarchy());
        ExpectEverythingInsideTheCard();
        mWin->ShotPanel();
        ShowVictory(4);
        mWin->ShowChestPanel();
        Step(1);
        ASSERT_TRUE(mWin->mGetChestPlane->activeInHierarchy());
        ExpectEverythingInsideTheCard();
        mWin->ShotPanel();
    }
}

TEST_F(CardLayoutTest, TheChestsRewardsAreCentredWhateverTheirNumber) {
    TouchManager& shots = *PlayerControl::mInstance->mTouchManager;
    ShowVictory(4);
    Box card = BoxOf(*GameObject::Find("MainUI/WinPanel/Card"));
    // The rewards' row: the piercing shots first, then the laser.
    GameObject& pierce = mWin->mLaserImage->transform().parent()->children().front()->gameObject();
    ASSERT_EQ(pierce.name(), "PierceReward");
    for (int laser : {0, 5}) {
        SCOPED_TRACE(fmt::format("{} laser shots held", laser));
        shots.mLaserCount = laser;
        mWin->ShowChestPanel();
        Step(1);
        Box row = BoxOf(pierce);
        if (mWin->mLaserImage->activeSelf()) {
            Box laserBox = BoxOf(*mWin->mLaserImage);
            row.max = glm::max(row.max, laserBox.max);
            row.min = glm::min(row.min, laserBox.min);
        }
        EXPECT_EQ(mWin->mLaserImage->activeSelf(), laser <= 1);
        EXPECT_NEAR(row.centreX(), card.centreX(), 0.5f) << "the rewards shown stand in the middle of the card";
    }
}

} // namespace
