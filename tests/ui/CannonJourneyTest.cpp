#include "ScreensFixture.h"
#include "flow/LevelReferee.h"

#include "engine/input/ScriptedInput.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/EngineTypes.h"
#include "engine/scene/SceneFile.h"
#include "flow/FlowTypes.h"
#include "shooting/PlayerCannon.h"
#include "shooting/PlayerControl.h"
#include "shooting/ShootingTypes.h"
#include "services/AdManager.h"
#include "services/HouseAdNetwork.h"
#include "services/HouseAdOverlay.h"
#include "services/HouseAdSettings.h"
#include "shooting/TouchManager.h"
#include "structure/StructureTypes.h"
#include "ui/CannonPanel.h"
#include "ui/CannonPanelItem.h"
#include "ui/CannonPicture.h"
#include "ui/CannonTypes.h"
#include "ui/UiTypes.h"

#include <cstdlib>

using namespace bf;

namespace {

// The game's own scenes from start-up on, played through the real input path.
class CannonJourneyTest : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        UseGameScenes();
        if (mNoBanner) {
            HouseAdSettings settings;
            settings.failBannerLoads = 1000000;
            AdManager::SetNetworkFactory([settings] { return std::make_shared<HouseAdNetwork>(settings); });
        }
        SceneManager::LoadSceneNow("StartUp");
        UntilLevel("Level_01");
    }
    void TearDown() override {
        if (Log::ErrorCount() != 0) {
            std::string log;
            for (const std::string& line : Log::History())
                log += line + "\n";
            ADD_FAILURE() << "errors in the log:\n" << log;
        }
        ScriptedInput::Clear();
        ScreensFixture::TearDown();
    }

    void UntilLevel(const std::string& name) {
        for (int frame = 0; frame < 240; ++frame) {
            mEngine->Frame();
            if (MainUI::mInstance != nullptr && MainUI::mInstance->mCurrentStageName == name && LoadingUI::mInstance != nullptr &&
                !LoadingUI::mInstance->gameObject().activeSelf())
                return;
        }
        FAIL() << "level " << name << " did not load";
    }
    static GameObject& Object(const std::string& path) {
        GameObject* found = GameObject::Find(path);
        if (found == nullptr)
            throw std::runtime_error("no object " + path);
        return *found;
    }
    static glm::vec2 CentreOf(const std::string& path) {
        auto corners = Object(path).GetComponent<RectTransform>()->GetWorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }
    // A finger down and up again on the screen point.
    void TapAt(glm::vec2 point) {
        ScriptedInput::Queue(ScriptedEvent::Down(point));
        mEngine->Frame();
        ScriptedInput::Queue(ScriptedEvent::Up(point));
        mEngine->Frame();
    }
    void Tap(const std::string& path) {
        ASSERT_TRUE(Object(path).activeInHierarchy()) << path;
        TapAt(CentreOf(path));
    }
    void WinAndGoOn() {
        MainUI& ui = *MainUI::mInstance;
        ui.mWinPanel->ShowPanel(); // the victory pays its coins
        Frames(2);
        int next = ui.mBattelPanel->mLevel + 1;
        ui.mBattelPanel->NextLevel();
        UntilLevel(LevelName(next));
    }

    static constexpr const char* cPanel = "MainUI/CannonCollection/CannonPanel";
    /// The ad network never fills a banner.
    bool mNoBanner = false;
};

class NoBannerJourneyTest : public CannonJourneyTest {
protected:
    NoBannerJourneyTest() { mNoBanner = true; }
};

TEST_F(CannonJourneyTest, BuyWithVictoryCoinsSelectAndFireInTheNextLevel) {
    MainUI& ui = *MainUI::mInstance;
    ASSERT_TRUE(ui.mCannonPanel);
    for (int i = 0; i < 3; ++i)
        WinAndGoOn();
    ASSERT_EQ(Account::Text("Account.Money"), "150");
    // The rating prompt that follows the third victory is turned down first.
    if (ui.mRateGamePanel->gameObject().activeSelf())
        ui.mRateGamePanel->ShotPanel();

    Tap("MainUI/BattelPanel/CannonButton");
    ASSERT_TRUE(ui.mCannonPanel->gameObject().activeSelf());
    Tap(std::string(cPanel) + "/List/Cannon_02");
    Tap(std::string(cPanel) + "/Unlock/Money/Buy");
    EXPECT_EQ(Account::Text("Account.Money"), "0");
    EXPECT_TRUE(Account::Has("Account.UnLock_Cannon_02"));
    EXPECT_EQ(ui.mCommonPanel->mMoneyText->text(), "0");
    EXPECT_EQ(Object(std::string(cPanel) + "/Balance/Coin/Amount").GetComponent<Text>()->text(), "0");
    Tap(std::string(cPanel) + "/Back");
    EXPECT_FALSE(ui.mCannonPanel->gameObject().activeSelf());

    WinAndGoOn();
    PlayerControl& rig = *PlayerControl::mInstance;
    auto cannons = rig.transform().root()->gameObject().GetComponentsInChildren<PlayerCannon>();
    ASSERT_EQ(cannons.size(), 1u);
    EXPECT_EQ(cannons[0]->mCannonName, "Cannon_02");
    TouchManager& shots = *rig.mTouchManager;
    ASSERT_TRUE(shots.shootMgr->transform().IsChildOf(cannons[0]->transform()));

    // A shot from the field: it leaves from the new cannon's muzzle.
    glm::vec3 muzzle = shots.shootMgr->transform().position();
    int before = shots.mSingleCount;
    TapAt({static_cast<float>(Canvas::ScreenSize().x) * 0.5f, static_cast<float>(Canvas::ScreenSize().y) * 0.62f});
    EXPECT_EQ(shots.mSingleCount, before - 1);
    GameObject* ball = GameObject::Find("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_LT(glm::distance(ball->transform().position(), muzzle), 3.0f);
}

// Each locked cannon says what unlocks it before any tap, and a purchase the coins cannot pay
// for looks disabled and does nothing until they can.
TEST_F(CannonJourneyTest, LockedCannonsShowTheirPriceOrLevelAndBuyWaitsForTheCoins) {
    MainUI& ui = *MainUI::mInstance;
    Tap("MainUI/BattelPanel/CannonButton");
    ASSERT_TRUE(ui.mCannonPanel->gameObject().activeSelf());
    struct Case {
        const char* cannon;
        const char* tag; // empty: no tag shown
    };
    for (Case c : {Case{"Cannon_01", ""}, Case{"Cannon_02", "150 COINS"}, Case{"Cannon_03", "WIN LEVEL 5"},
                   Case{"Cannon_08", "850 COINS"}}) {
        SCOPED_TRACE(c.cannon);
        const std::string entry = std::string(cPanel) + "/List/" + c.cannon;
        GameObject* tag = GameObject::Find(entry + "/Requirement");
        EXPECT_EQ(tag != nullptr, *c.tag != '\0');
        if (tag != nullptr) {
            EXPECT_EQ(tag->GetComponentInChildren<Text>()->text(), c.tag);
        }
    }

    ASSERT_EQ(Account::Int("Account.Money", 0), 0);
    Tap(std::string(cPanel) + "/List/Cannon_02");
    const std::string buyPath = std::string(cPanel) + "/Unlock/Money/Buy";
    Button& buy = *Object(buyPath).GetComponent<Button>();
    Image& buyImage = *Object(buyPath).GetComponent<Image>();
    EXPECT_FALSE(buy.interactable);
    EXPECT_EQ(buyImage.tint, buy.disabledColor);
    EXPECT_EQ(buyImage.color, ui.mCannonPanel->mBuyShortColor) << "greyed while the coins fall short";
    Tap(buyPath);
    EXPECT_FALSE(Account::Has("Account.UnLock_Cannon_02"));

    Account::Save("Account.Money", 150);
    Frames(1);
    EXPECT_TRUE(buy.interactable);
    EXPECT_EQ(buyImage.tint, buy.normalColor);
    EXPECT_EQ(buyImage.color, ui.mCannonPanel->mBuyColor);
    Tap(buyPath);
    EXPECT_TRUE(Account::Has("Account.UnLock_Cannon_02"));
    EXPECT_EQ(GameObject::Find(std::string(cPanel) + "/List/Cannon_02/Requirement"), nullptr) << "an unlocked cannon has no tag";
}

TEST_F(CannonJourneyTest, TheCollectionIsDrawn) {
    if (std::getenv("BF_SKIP_GL_TESTS") != nullptr)
        GTEST_SKIP();
    MainUI& ui = *MainUI::mInstance;
    SetLevel(20);
    ui.mBattelPanel->UpdateInfoLevel();
    Account::Save("Account.Money", 420);
    for (const char* name : {"Cannon_02", "Cannon_03"})
        Account::Save(std::string("Account.UnLock_") + name, "1");
    GraphicsOptions graphics;
    graphics.headless = false;
    graphics.offscreen = true;
    graphics.width = 540;
    graphics.height = 960;
    graphics.vsync = false;
    Renderer& renderer = Renderer::Install(*mEngine, graphics);
    ui.mCannonPanel->ShowCannonPanel();
    Frames(2);
    Tap(std::string(cPanel) + "/List/Cannon_05");
    Frames(2);
    PixelImage image = renderer.RenderToPixels();
    std::filesystem::path out = std::filesystem::path(BF_BINARY_DIR) / "screen-cannons.png";
    if (const char* dir = std::getenv("BF_SCREENSHOT_DIR"))
        out = std::filesystem::path(dir) / "screen-cannons.png";
    image.WritePng(out);

    // The large picture shows the tapped cannon (its red hub); a locked entry is a black shape.
    auto colourAt = [&](const std::string& path) {
        glm::vec2 p = CentreOf(path);
        return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    auto near = [](glm::u8vec4 drawn, glm::u8vec4 wanted) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(int(drawn[i]) - int(wanted[i])) > 40)
                return false;
        return true;
    };
    EXPECT_TRUE(near(colourAt(std::string(cPanel) + "/Showcase/Picture/Hub"), {0x99, 0x1b, 0x1b, 255}));
    EXPECT_TRUE(near(colourAt(std::string(cPanel) + "/List/Cannon_08/Icon/Hub"), {0, 0, 0, 255}));
    EXPECT_TRUE(near(colourAt(std::string(cPanel) + "/List/Cannon_02/Icon/Hub"), {0x8a, 0x5a, 0x2b, 255}));
}

// With no banner up, the strip kept for it under an open screen belongs to that screen: a tap
// there fires nothing, while on the bare battle screen it is a tap on the field like any other.
TEST_F(NoBannerJourneyTest, ATapInTheEmptyBannerStripUnderAScreenFiresNoShot) {
    MainUI& ui = *MainUI::mInstance;
    auto bannerUp = [] {
        GameObject* ads = GameObject::Find("HouseAds");
        HouseAdOverlay* overlay = ads != nullptr ? ads->GetComponent<HouseAdOverlay>() : nullptr;
        return overlay != nullptr && overlay->banner() != nullptr && overlay->banner()->activeInHierarchy();
    };
    Frames(120); // past the time a banner would take to load
    const glm::vec2 strip(static_cast<float>(Canvas::ScreenSize().x) * 0.5f, 20.0f);
    ASSERT_LT(strip.y, HouseAdOverlay::cBannerHeight * static_cast<float>(Canvas::ScreenSize().y) / 1280.0f);

    GameObject* settings = nullptr;
    for (Transform* child : Object("MainUI").transform().children())
        if (child->gameObject().name() == "SettingPanel")
            settings = &child->gameObject();
    ASSERT_NE(settings, nullptr);
    GameObject* screens[] = {settings, &ui.mCannonPanel->gameObject(), &ui.mWinPanel->gameObject(), &ui.mFailPanel->gameObject(),
                             &ui.mRateGamePanel->gameObject()};
    for (GameObject* screen : screens) {
        SCOPED_TRACE(screen->name());
        GameObject& panel = *screen;
        panel.SetActive(true);
        Frames(1);
        int before = LevelReferee::Current().Shots();
        TapAt(strip);
        Frames(30);
        EXPECT_EQ(LevelReferee::Current().Shots(), before);
        panel.SetActive(false);
        Frames(1);
    }
    ASSERT_FALSE(ui.mWinPanel->gameObject().activeSelf());
    int before = LevelReferee::Current().Shots();
    TapAt(strip);
    EXPECT_EQ(LevelReferee::Current().Shots(), before + 1) << "the bare battle screen takes a tap in the strip";
    EXPECT_FALSE(bannerUp());
}

} // namespace
