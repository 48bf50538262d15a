#include "ScreensFixture.h"
#include "flow/LevelReferee.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/EngineTypes.h"
#include "engine/scene/SceneFile.h"
#include "flow/FlowTypes.h"
#include "shooting/PlayerControl.h"
#include "shooting/ShootingTypes.h"
#include "shooting/TouchManager.h"
#include "structure/BlastEffects.h"
#include "structure/StructureBuilder.h"
#include "structure/StructureTypes.h"
#include "ui/CannonPanel.h"
#include "ui/CannonPanelItem.h"
#include "ui/CannonTypes.h"
#include "ui/UiTypes.h"

#include <cstdlib>

using namespace bf;

namespace {

// The real screens drawn offscreen (Mesa through SDL's offscreen driver) over the first level.
class ScreenshotTest : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The base SetUp has just registered small test levels under the same names, so this has
        // to follow it, and it has to precede the start, which loads Level_01.
        UseGameScenes();
        StartAndPlayUntilTheFirstLevel();
        // The start gives up silently after 240 frames, so success is checked here. A fatal
        // failure in SetUp keeps the test body from running, so no test meets a null UI or
        // renderer.
        ASSERT_NE(MainUI::mInstance, nullptr);
        ASSERT_EQ(MainUI::mInstance->mCurrentStageName, "Level_01");
        // Drawing starts once the level is in, which keeps the run short.
        GraphicsOptions graphics;
        graphics.headless = false;
        graphics.offscreen = true;
        graphics.width = 540;
        graphics.height = 960;
        graphics.vsync = false;
        mRenderer = &Renderer::Install(*mEngine, graphics);
        Frames(3);
    }

    // Renders the current state and keeps it as a PNG: "battle" becomes screen-battle.png in the
    // build folder, or in BF_SCREENSHOT_DIR when that is set.
    PixelImage Shot(const std::string& name) {
        PixelImage image = mRenderer->RenderToPixels();
        std::filesystem::path out = std::filesystem::path(BF_BINARY_DIR) / ("screen-" + name + ".png");
        if (const char* dir = std::getenv("BF_SCREENSHOT_DIR"))
            out = std::filesystem::path(dir) / ("screen-" + name + ".png");
        image.WritePng(out);
        return image;
    }

    // The colour at the centre of a UI element, as drawn.
    static glm::u8vec4 At(const PixelImage& image, const Graphic& graphic, glm::vec2 at = {0.5f, 0.5f}) {
        // Corners 0 and 2 are diagonal opposites, and `at` runs from one to the other on each
        // axis: with corners (100, 20) and (300, 60), {0.25, 0.5} gives pixel (150, 40). World
        // units are taken as pixels, so this holds for UI laid out in screen pixels only.
        auto corners = graphic.rectTransform()->GetWorldCorners();
        glm::vec2 p = glm::mix(glm::vec2(corners[0]), glm::vec2(corners[2]), at);
        return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Compares red, green and blue and ignores alpha. `wanted` runs from 0 to 1: 0.5 becomes 127,
    // so the default tolerance accepts 87 to 167.
    static bool Near(glm::u8vec4 drawn, glm::vec4 wanted, int tolerance = 40) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(int(drawn[i]) - int(wanted[i] * 255.0f)) > tolerance)
                return false;
        return true;
    }

    Renderer* mRenderer = nullptr;
};

TEST_F(ScreenshotTest, BattleHudShowsTheBarLevelsCoinsAndAmmoButtons) {
    MainUI& ui = *MainUI::mInstance;
    ui.mBattelPanel->mPass_per->SetFillAmount(0.5f);
    LevelReferee::Current().Win(); // hold the fill for the picture
    PixelImage image = Shot("battle");
    ASSERT_EQ(image.width, 540);
    Image& bar = *ui.mBattelPanel->mPass_per;
    EXPECT_TRUE(Near(At(image, bar, {0.25f, 0.5f}), bar.color)) << "filled part of the bar";
    EXPECT_FALSE(Near(At(image, bar, {0.85f, 0.5f}), bar.color)) << "empty part of the bar";
    for (Image* button : {&*ui.mHomePanel->mSingleCountImage, &*ui.mHomePanel->mFourCountImage,
                          &*ui.mHomePanel->mPierceCountImage, &*ui.mHomePanel->mLaserCountImage})
        EXPECT_TRUE(Near(At(image, *button, {0.5f, 0.08f}), button->color)) << button->name();
    EXPECT_EQ(ui.mHomePanel->mSingleCountText->text(), "10");
    EXPECT_EQ(ui.mHomePanel->mFourCountText->text(), "8");
}

TEST_F(ScreenshotTest, VictoryScreenShowsTheChestBarAndTheNextButton) {
    MainUI& ui = *MainUI::mInstance;
    LevelReferee::Current().Win();
    ui.mWinPanel->ShowPanel();
    ui.mWinPanel->SkipWait(); // the card in place, as after the fall or a tap
    ui.mWinPanel->currentValue = ui.mWinPanel->targetValue; // the fill itself is tested without drawing
    Frames(20);
    ASSERT_TRUE(ui.mWinPanel->mNextBtn->activeInHierarchy());
    PixelImage image = Shot("victory");
    Image& chestBar = *ui.mWinPanel->mChestPer;
    EXPECT_FLOAT_EQ(chestBar.fillAmount(), 0.25f);
    EXPECT_TRUE(Near(At(image, chestBar, {0.1f, 0.5f}), chestBar.color)) << "filled quarter of the chest bar";
    EXPECT_FALSE(Near(At(image, chestBar, {0.7f, 0.5f}), chestBar.color)) << "empty part of the chest bar";
    Image& next = *ui.mWinPanel->mNextBtn->GetComponent<Image>();
    EXPECT_TRUE(Near(At(image, next, {0.5f, 0.15f}), next.color)) << "next button";
}

TEST_F(ScreenshotTest, VictoryScreenLightsTheEarnedStarsAndDimsTheRest) {
    MainUI& ui = *MainUI::mInstance;
    LevelReferee::Current().Win();
    const int par = ModelContrller::mInstance->GetComponent<StructureBuilder>()->mLevel.par;
    ShotsFired(par + 2); // two stars
    ui.mWinPanel->ShowPanel();
    ui.mWinPanel->SkipWait();
    mRenderer->drawEveryFrame = false; // the picture is drawn when taken, not each frame before it
    Frames(90);                        // every star has popped in
    PixelImage image = Shot("victory-stars");
    ASSERT_EQ(ui.mWinPanel->mStarImages.size(), 3u);
    // The star sprite is shaded, so the lit stars are told from the dimmed one by brightness.
    auto drawn = [&](int i) { return At(image, *ui.mWinPanel->mStarImages[static_cast<size_t>(i)]); };
    auto brightness = [](glm::u8vec4 c) { return int(c.r) + int(c.g) + int(c.b); };
    EXPECT_TRUE(Near(drawn(0), glm::vec4(drawn(1)) / 255.0f, 20)) << "both earned stars alike";
    EXPECT_GT(brightness(drawn(0)), brightness(drawn(2)) + 150) << "the missed star is dimmed";
    EXPECT_GT(drawn(0).r, 200) << "earned stars are gold";
}

} // namespace

namespace {

// The busiest battle frame: a blast's sparks, flash, debris and dust and a release's puffs at
// once, over the HUD and the banner; still the frame budget of draw calls, and the flash shows.
TEST_F(ScreenshotTest, BattleFrameWithBlastEffectsStaysWithinTwelveDrawCalls) {
    Frames(1);
    // The baseline without effects; without it, the upper limit alone would also pass if no effect
    // were drawn.
    const int quiet = mRenderer->drawCalls();
    ASSERT_NE(BlastEffects::mInstance, nullptr);
    ASSERT_NE(PlayerControl::mInstance, nullptr);
    const glm::vec3 point(0.0f, 2.0f, 19.5f);
    ParticleSystem& sparks = *PlayerControl::mInstance->mParticleSystem_single;
    sparks.transform().SetPosition(point);
    sparks.Play();
    BlastEffects::mInstance->Blast(point, glm::vec3(0.0f, 0.0f, -1.0f), glm::vec4(0.9f, 0.5f, 0.4f, 1.0f), 2.5f);
    // Twelve pieces in a row, from x = -3.0 to 2.5 in steps of 0.5.
    for (int i = 0; i < 12; ++i)
        BlastEffects::mInstance->Crumble(glm::vec3(-3.0f + 0.5f * static_cast<float>(i), 1.0f, 20.0f), glm::vec4(0.9f, 0.8f, 0.6f, 1.0f));
    Frames(1);
    // Both counts are read before `Shot`, which renders once more, so they belong to the frame
    // just run.
    EXPECT_GT(mRenderer->drawCalls(), quiet) << "the effects are drawn";
    EXPECT_LE(mRenderer->drawCalls(), 12);
    PixelImage image = Shot("blast");
    // Samples the blast point moved 0.3 along the blast's direction, negative z, and projected to
    // the screen.
    glm::vec3 screen = Camera::main()->WorldToScreenPoint(point + glm::vec3(0.0f, 0.0f, -0.3f));
    glm::u8vec4 flash = image.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    // The bytes are promoted to int, so the sum cannot wrap; it must pass 660 of 765.
    EXPECT_GT(flash.r + flash.g + flash.b, 3 * 220) << "the flash is near white";
}

} // namespace

namespace {

// The four screens a player meets most, drawn with the banner up: the PNGs show what sits
// above its strip (BF_SCREENSHOT_DIR keeps them).
class BannerScreenshotTest : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        UseGameScenes();
        UseInstantAds();
        StartAndPlayUntilTheFirstLevel();
        ASSERT_EQ(MainUI::mInstance->mCurrentStageName, "Level_01");
        GraphicsOptions graphics;
        graphics.headless = false;
        graphics.offscreen = true;
        graphics.width = 540;
        graphics.height = 960;
        graphics.vsync = false;
        mRenderer = &Renderer::Install(*mEngine, graphics);
        // Every picture is drawn when it is taken; the frames waited out between are not.
        mRenderer->drawEveryFrame = false;
        for (int frame = 0; frame < 300 && !BannerShowing(); ++frame)
            Step(1);
        ASSERT_TRUE(BannerShowing());
    }
    // Writes the frame and checks that the banner is what the strip shows.
    void Shot(const std::string& name) {
        ASSERT_TRUE(BannerShowing()) << name;
        PixelImage image = mRenderer->RenderToPixels();
        std::filesystem::path out = std::filesystem::path(BF_BINARY_DIR) / ("screen-banner-" + name + ".png");
        if (const char* dir = std::getenv("BF_SCREENSHOT_DIR"))
            out = std::filesystem::path(dir) / ("screen-banner-" + name + ".png");
        image.WritePng(out);
        glm::vec4 banner = Banner()->GetComponent<Image>()->color;
        glm::u8vec4 corner = image.At(image.width - 4, 4);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(corner[i], banner[i] * 255.0f, 40.0f) << name << ": the strip shows the banner";
    }

    Renderer* mRenderer = nullptr;
};

TEST_F(BannerScreenshotTest, BattleCollectionVictoryAndFailureWithTheBannerUp) {
    MainUI& ui = *MainUI::mInstance;
    Shot("battle");

    ui.mCannonPanel->ShowCannonPanel();
    ui.mCannonPanel->mCannonItemList[1]->OnClickItem(); // a price the coins cannot pay
    Step(2);
    Shot("cannons");
    ui.mCannonPanel->ShotPanel();

    LevelReferee::Current().Win();
    ui.mWinPanel->ShowPanel();
    for (int i = 0; i < 300 && !ui.mWinPanel->mNextBtn->activeInHierarchy(); ++i)
        Step(1);
    ASSERT_TRUE(ui.mWinPanel->mNextBtn->activeInHierarchy());
    Shot("victory");
    ui.mWinPanel->gameObject().SetActive(false);

    ui.mFailPanel->ShowPanel();
    ui.mFailPanel->SkipWait();
    Step(20);
    Shot("failure");
}

TEST_F(BannerScreenshotTest, TheSettingsPanelAndTheLeftHandedBattle) {
    MainUI& ui = *MainUI::mInstance;
    GameObject* settings = nullptr;
    // The fixture's `mSettings` is set only by `BuildMainUI`, which the real scenes do not use, so
    // the panel is looked up by name.
    for (Transform* child : ui.gameObject().transform().children())
        if (child->gameObject().name() == "SettingPanel")
            settings = &child->gameObject();
    ASSERT_NE(settings, nullptr);
    SettingPanel& panel = *settings->GetComponent<SettingPanel>();
    settings->SetActive(true); // without the interstitial its button offers
    panel.OnClickReducedMotion();
    Step(2);
    Shot("settings");
    // The second click takes reduced motion back, so the next picture differs only by the
    // left-handed and colour-safe switches.
    panel.OnClickReducedMotion();
    panel.OnClickLeftHanded();
    panel.OnClickColourSafe();
    panel.ShotPanel();
    Step(2);
    Shot("left-handed");
}

} // namespace
