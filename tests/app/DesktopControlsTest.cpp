// Keys and a game controller play the real game: SDL events go into SDL's own queue and come
// through the input system, the actions layer and the game's pointer and button code.
#include "app/App.h"
#include "app/DesktopControls.h"
#include "data/Account.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/input/InputActions.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/LoadingUI.h"
#include "flow/LevelReferee.h"
#include "flow/MainUI.h"
#include "shooting/PlayerControl.h"
#include "shooting/TouchManager.h"
#include "structure/HitBox.h"
#include "structure/ModelContrller.h"
#include "ui/BattelPanel.h"
#include "ui/FailPanel.h"
#include "ui/GameLinks.h"
#include "ui/HomePanel.h"
#include "ui/LevelMap.h"
#include "ui/RateGamePanel.h"
#include "ui/Toast.h"
#include "ui/WinPanel.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

using namespace bf;

namespace {

class DesktopControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mFolder = std::filesystem::temp_directory_path() / ("bf-desktop-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        Log::SetEcho(false);
        app::Options options;
        options.dataDir = mFolder.string();
        options.contentDir = BF_SOURCE_DIR;
        options.headless = true;
        options.sdlEvents = true;
        options.seed = 3;
        mSession = std::make_unique<app::Session>(options);
        mSession->Start();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ASSERT_TRUE(RunUntil([] { return LevelReady(); })) << "the first level never came up";
    }
    void TearDown() override {
        mSession.reset();
        Log::SetEchoLevel(Log::Level::Info);
        std::filesystem::remove_all(mFolder);
    }

    static bool LevelReady() {
        return PlayerControl::mInstance != nullptr && ModelContrller::mInstance != nullptr && MainUI::mInstance != nullptr &&
               !LevelReferee::Current().Won() && GameObject::Find("MainUI/HomePanel/Single") != nullptr &&
               GameObject::Find("MainUI/HomePanel/Single")->activeInHierarchy() &&
               (LoadingUI::mInstance == nullptr || !LoadingUI::mInstance->gameObject().activeInHierarchy());
    }
    // Frames on the game clock until `done`, within a generous bound.
    template <typename F>
    bool RunUntil(F done, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            mSession->engine().Frame();
        }
        return done();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            mSession->engine().Frame();
    }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void Key(uint32_t type, SDL_Keycode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        Push(e);
    }
    void TapKey(SDL_Keycode code) {
        Key(SDL_KEYDOWN, code);
        Frames(1);
        Key(SDL_KEYUP, code);
        Frames(1);
    }
    static void Pad(uint32_t type, uint8_t button) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = button;
        Push(e);
    }
    // The mouse over the lowest standing block: the aim point follows it.
    void PointAtABlock() {
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        glm::vec3 best(0.0f);
        float lowest = 1e9f;
        for (const Ref<HitBox>& block : ModelContrller::mInstance->mHitbox)
            if (block && block->transform().position().y < lowest) {
                lowest = block->transform().position().y;
                best = block->transform().position();
            }
        MoveMouseTo(camera->WorldToScreenPoint(best));
    }
    // The mouse moved by the player to a screen point (pixels, bottom left).
    void MoveMouseTo(glm::vec3 screen) {
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.x = static_cast<int>(screen.x);
        m.motion.y = Input::screenSize().y - static_cast<int>(screen.y);
        mPointer = {m.motion.x, m.motion.y};
        Push(m);
        Frames(1);
    }
    static TouchManager& Shots() { return *PlayerControl::mInstance->mTouchManager; }

    static bool Shown(const std::string& path) {
        GameObject* object = GameObject::Find(path);
        return object != nullptr && object->activeInHierarchy();
    }
    static void Click(const std::string& path) {
        GameObject* object = GameObject::Find(path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<Button>()->Click();
    }
    // Counts the presses of the button at `path`, whoever makes them.
    static std::shared_ptr<int> CountClicks(const std::string& path) {
        auto clicks = std::make_shared<int>(0);
        GameObject* object = GameObject::Find(path);
        if (object != nullptr)
            object->GetComponent<Button>()->onClick.AddListener([clicks] { ++*clicks; });
        return clicks;
    }
    // Every minimise, whoever asks for it: one press must give one.
    static long Minimised() { return Platform::minimizeCount(); }
    void TapB() {
        Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
        Frames(1);
        Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B);
        Frames(1);
    }

    std::filesystem::path mFolder;
    std::unique_ptr<app::Session> mSession;
    glm::ivec2 mPointer{0}; ///< where `PointAtABlock` put the mouse, in SDL's window pixels
};

TEST_F(DesktopControlsTest, DigitKeysPickTheAmmunitionThroughItsButtons) {
    TapKey(SDLK_2);
    EXPECT_EQ(Shots().mShootingType, TouchManager::ShootingType::four);
    TapKey(SDLK_4); // no laser shots on the first level: the button refuses, as a tap would
    EXPECT_EQ(Shots().mShootingType, TouchManager::ShootingType::four);
    TapKey(SDLK_1);
    EXPECT_EQ(Shots().mShootingType, TouchManager::ShootingType::single);
}

// A key for a kind with no shots is refused as its button is, and a short note says why; a kind
// spent to 0 shows empty, greyed, while one never won keeps its lock.
TEST_F(DesktopControlsTest, ARefusedKindSaysWhyAndASpentKindShowsEmpty) {
    HomePanel& home = *MainUI::mInstance->mHomePanel;
    Toast& toast = *home.mRefusalToast;
    TapKey(SDLK_3); // no pierce shots before the first chest
    EXPECT_EQ(Shots().mShootingType, TouchManager::ShootingType::single);
    EXPECT_TRUE(toast.showing());
    EXPECT_EQ(toast.text(), "Pierce shots come from the chest of level 4");
    EXPECT_EQ(home.mPierceCountImage->sprite, home.mLockSprite);

    const glm::vec4 icon = home.mSingleCountImage->transform().children().front()->gameObject().GetComponent<Image>()->color;
    Shots().mSingleCount = 1;
    // Short of the wall: the level goes on, so its keys are still the battle's.
    MoveMouseTo(Camera::main()->WorldToScreenPoint(ModelContrller::mInstance->transform().position() + glm::vec3(3.0f, 0.0f, -6.0f)));
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = mPointer.x;
    press.button.y = mPointer.y;
    Push(press);
    Frames(2);
    press.type = SDL_MOUSEBUTTONUP;
    Push(press);
    Frames(2);
    ASSERT_EQ(Shots().mSingleCount, 0) << "the last single ball was fired";
    EXPECT_EQ(home.mSingleCountImage->sprite, home.mEmptySprite);
    EXPECT_EQ(home.mSingleCountText->text(), "0");
    EXPECT_LT(home.mSingleCountImage->transform().children().front()->gameObject().GetComponent<Image>()->color.a, icon.a)
        << "its icon greyed";
    EXPECT_EQ(home.mPierceCountImage->sprite, home.mLockSprite) << "the kind never won stays locked";

    // The note fades by itself, and the next refusal says its own reason.
    RunUntil([&] { return !toast.showing(); }, 600);
    EXPECT_FALSE(toast.showing());
    TapKey(SDLK_1);
    EXPECT_TRUE(toast.showing());
    EXPECT_EQ(toast.text(), "No single balls left this level");
}

// The end-of-level screens have no back button, yet the keys wait under them too.
TEST_F(DesktopControlsTest, UnderTheVictoryAndFailureScreensTheAmmunitionKeysWait) {
    MainUI& ui = *MainUI::mInstance;
    for (GameObject* screen : {&ui.mWinPanel->gameObject(), &ui.mFailPanel->gameObject()}) {
        SCOPED_TRACE(screen->name());
        screen->SetActive(true);
        TapKey(SDLK_2);
        EXPECT_EQ(Shots().mShootingType, TouchManager::ShootingType::single) << "no ammunition picked under the screen";
        screen->SetActive(false);
    }
    TapKey(SDLK_2);
    EXPECT_EQ(Shots().mShootingType, TouchManager::ShootingType::four);
}

TEST_F(DesktopControlsTest, SpaceHeldAimsArrowsMoveTheAimAndTheReleaseFires) {
    PointAtABlock();
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Frames(1);
    PlayerControl& rig = *PlayerControl::mInstance;
    EXPECT_TRUE(rig.mIsMoving);
    ASSERT_TRUE(rig.mAimIcon->activeInHierarchy()) << "the aim icon shows while Space is held";
    glm::vec3 before = rig.mAimIcon->transform().position();
    Key(SDL_KEYDOWN, SDLK_UP);
    Frames(4);
    Key(SDL_KEYUP, SDLK_UP);
    Frames(1);
    EXPECT_GT(rig.mAimIcon->transform().position().y, before.y + 20.0f);
    EXPECT_EQ(LevelReferee::Current().Shots(), 0);
    Key(SDL_KEYUP, SDLK_SPACE);
    Frames(1);
    EXPECT_EQ(LevelReferee::Current().Shots(), 1);
    EXPECT_EQ(Shots().mSingleCount, 9);
    EXPECT_FALSE(rig.mIsMoving);
}

// Keys have no finger on the screen: the aim icon shows their aim point from its first step,
// and goes when the mouse moves by itself.
TEST_F(DesktopControlsTest, TheAimPointShowsAsSoonAsTheKeysMoveIt) {
    PlayerControl& rig = *PlayerControl::mInstance;
    ASSERT_FALSE(rig.mAimIcon->activeInHierarchy());
    Key(SDL_KEYDOWN, SDLK_RIGHT);
    Frames(2);
    ASSERT_TRUE(rig.mAimIcon->activeInHierarchy()) << "shown while nothing is held";
    EXPECT_EQ(glm::vec2(rig.mAimIcon->transform().position()), InputActions::aimPoint());
    Frames(3);
    EXPECT_EQ(glm::vec2(rig.mAimIcon->transform().position()), InputActions::aimPoint()) << "and it follows the keys";
    Key(SDL_KEYUP, SDLK_RIGHT);
    Frames(1);
    EXPECT_TRUE(rig.mAimIcon->activeInHierarchy()) << "it stays where the keys left it";
    EXPECT_EQ(LevelReferee::Current().Shots(), 0) << "moving the aim fires nothing";
    PointAtABlock();
    Frames(1);
    EXPECT_FALSE(rig.mAimIcon->activeInHierarchy()) << "the mouse takes the aim back";
}

// The fire key's press is a shot at the aim point, not a tap on whatever button lies under it.
TEST_F(DesktopControlsTest, SpaceFiresEvenWithTheAimPointOverTheAmmunitionTray) {
    GameObject* four = GameObject::Find("MainUI/HomePanel/Four");
    ASSERT_NE(four, nullptr);
    auto corners = four->GetComponent<RectTransform>()->GetWorldCorners();
    MoveMouseTo((corners[0] + corners[2]) * 0.5f);
    Key(SDL_KEYDOWN, SDLK_UP); // a step of the keys from there
    Frames(1);
    Key(SDL_KEYUP, SDLK_UP);
    Frames(1);
    ASSERT_TRUE(four->GetComponent<RectTransform>()->ContainsScreenPoint(InputActions::aimPoint())) << "still over the tray";
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Frames(1);
    Key(SDL_KEYUP, SDLK_SPACE);
    Frames(1);
    EXPECT_EQ(Shots().mShootingType, TouchManager::ShootingType::single) << "the four-ball kind is not picked";
    EXPECT_EQ(LevelReferee::Current().Shots(), 1) << "the single ball is fired";
    EXPECT_EQ(Shots().mSingleCount, 9);
}

TEST_F(DesktopControlsTest, AControllerFiresWithACyclesWithTheShouldersAndBGoesBack) {
    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    Frames(1);
    Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    Frames(1);
    EXPECT_EQ(Shots().mShootingType, TouchManager::ShootingType::four);
    // Back from four skips the kinds with no shots and lands on single.
    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    Frames(1);
    Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    Frames(1);
    EXPECT_EQ(Shots().mShootingType, TouchManager::ShootingType::single);

    PointAtABlock();
    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    Frames(2);
    EXPECT_TRUE(PlayerControl::mInstance->mIsMoving);
    Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    Frames(1);
    EXPECT_EQ(LevelReferee::Current().Shots(), 1);

    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
    Frames(1);
    EXPECT_TRUE(Log::Contains("back key: moving the task to the back")) << "B takes the Android back key's path";
}

TEST_F(DesktopControlsTest, OverTheLevelMapKeysWaitAndBClosesIt) {
    GameObject* map = GameObject::Find("MainUI/BattelPanel/LevelsButton");
    ASSERT_NE(map, nullptr);
    map->GetComponent<Button>()->Click();
    Frames(1);
    ASSERT_NE(GameObject::Find("MainUI/LevelMap"), nullptr);
    TapKey(SDLK_2);
    EXPECT_EQ(Shots().mShootingType, TouchManager::ShootingType::single) << "no ammunition picked under the map";
    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
    Frames(1);
    Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B);
    Frames(1);
    EXPECT_EQ(GameObject::Find("MainUI/LevelMap"), nullptr) << "B leaves the map";
    EXPECT_FALSE(Log::Contains("back key: moving the task to the back")) << "and only the map";
}

// Every screen the player opens over the battle: the keys wait under it, and the back key
// leaves it by a press of its own Back or Close button, without minimising the game as well.
TEST_F(DesktopControlsTest, EscapeOrBLeavesEachScreenByItsOwnButtonAndOnlyThat) {
    struct Case {
        const char* screen;
        const char* opener;
        const char* close;
        bool pad; // B instead of Escape
    };
    const Case cases[] = {
        {"MainUI/SettingPanel", "MainUI/BattelPanel/SettingsButton", "MainUI/SettingPanel/Card/Close", false},
        {"MainUI/CannonCollection/CannonPanel", "MainUI/BattelPanel/CannonButton", "MainUI/CannonCollection/CannonPanel/Back", false},
        {"MainUI/LevelMap", "MainUI/BattelPanel/LevelsButton", "MainUI/LevelMap/Back", false},
        {"MainUI/CannonCollection/CannonPanel", "MainUI/BattelPanel/CannonButton", "MainUI/CannonCollection/CannonPanel/Back", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        Click(c.opener);
        Frames(1);
        ASSERT_TRUE(Shown(c.screen));
        TapKey(SDLK_2);
        EXPECT_EQ(Shots().mShootingType, TouchManager::ShootingType::single) << "no ammunition picked under the screen";
        std::shared_ptr<int> closes = CountClicks(c.close);
        long before = Minimised();
        if (c.pad)
            TapB();
        else
            TapKey(SDLK_ESCAPE);
        EXPECT_FALSE(Shown(c.screen));
        EXPECT_EQ(*closes, 1) << "left through its own button";
        EXPECT_EQ(Minimised(), before) << "and the game stays up";
        EXPECT_TRUE(Shown("MainUI/BattelPanel"));
    }
    long before = Minimised();
    TapKey(SDLK_ESCAPE);
    EXPECT_EQ(Minimised(), before + 1) << "with no screen open Escape minimises the game";
    TapKey(SDLK_2);
    EXPECT_EQ(Shots().mShootingType, TouchManager::ShootingType::four) << "and the keys are the battle's again";
}

TEST_F(DesktopControlsTest, TheRatingPromptHoldsTheBackKeyUntilItsCloseIsUp) {
    Account::Save("Account.Level", 4);
    RateGamePanel& prompt = *MainUI::mInstance->mRateGamePanel;
    prompt.ShowRateGame();
    Frames(1);
    ASSERT_TRUE(prompt.gameObject().activeInHierarchy());
    long before = Minimised();
    TapKey(SDLK_ESCAPE);
    EXPECT_TRUE(prompt.gameObject().activeInHierarchy()) << "no way out before the close button shows";
    EXPECT_EQ(Minimised(), before) << "yet the game does not minimise under it";
    ASSERT_TRUE(RunUntil([&prompt] { return prompt.mBtn_Off->activeInHierarchy(); }));
    TapKey(SDLK_ESCAPE);
    EXPECT_FALSE(prompt.gameObject().activeInHierarchy());
    EXPECT_EQ(Minimised(), before);
}

TEST_F(DesktopControlsTest, TheBackKeyLeavesTheTopScreenFirst) {
    Click("MainUI/BattelPanel/SettingsButton");
    for (int i = 0; i < 5; ++i)
        Click("MainUI/SettingPanel/Card/Secret"); // five quick taps open the ad diagnostics
    Frames(1);
    ASSERT_TRUE(Shown("HouseAds/Diagnostics"));
    long before = Minimised();
    TapKey(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("HouseAds/Diagnostics"));
    EXPECT_TRUE(Shown("MainUI/SettingPanel")) << "the settings under it stay";
    TapKey(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("MainUI/SettingPanel"));
    EXPECT_EQ(Minimised(), before);
}

TEST_F(DesktopControlsTest, OverAnAdTheBackKeyWaitsForItsCloseAndLeavesTheScreenUnderIt) {
    Click("MainUI/BattelPanel/CannonButton");
    ASSERT_TRUE(RunUntil([] {
        if (!Shown("HouseAds/FullScreen"))
            GameLinks::ShowInterstitial(true);
        return Shown("HouseAds/FullScreen");
    })) << "no interstitial came up";
    long before = Minimised();
    TapKey(SDLK_ESCAPE);
    EXPECT_TRUE(Shown("HouseAds/FullScreen")) << "the ad cannot be closed yet";
    EXPECT_TRUE(Shown("MainUI/CannonCollection/CannonPanel")) << "nor is the screen under it left";
    ASSERT_TRUE(RunUntil([] { return Shown("HouseAds/FullScreen/Close"); }));
    TapKey(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("HouseAds/FullScreen"));
    EXPECT_TRUE(Shown("MainUI/CannonCollection/CannonPanel"));
    TapKey(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("MainUI/CannonCollection/CannonPanel"));
    EXPECT_EQ(Minimised(), before);
}

TEST_F(DesktopControlsTest, RRestartsTheLevel) {
    TapKey(SDLK_2);
    Ref<PlayerControl> first = PlayerControl::mInstance;
    TapKey(SDLK_r);
    ASSERT_TRUE(RunUntil([&first] { return !first && LevelReady(); }));
    EXPECT_EQ(Shots().mShootingType, TouchManager::ShootingType::single) << "a fresh level";
}

} // namespace
