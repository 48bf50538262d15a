/*
 * Runs the game from its own scene files in a test engine and checks the way from the first scene
 * to a playable level. One test only validates scene files; the others load a scene, step frames
 * until a wanted state appears or a frame budget runs out, and then inspect the UI singletons, the
 * loaded scenes and the log. The shared fixture has to be set up before the switch to the game's
 * scenes.
 */
#include "ui/ScreensFixture.h"

#include "engine/EngineTypes.h"
#include "engine/scene/SceneFile.h"
#include "flow/FlowTypes.h"
#include "shooting/ShootingTypes.h"
#include "structure/StructureTypes.h"
#include "ui/CannonTypes.h"
#include "ui/UiTypes.h"

using namespace bf;

namespace {

class LaunchTest : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        UseGameScenes();
    }
    // Joins the logged lines into one string, so that a failed check prints the history of the run
    // beside it.
    std::string LogText() {
        std::string log;
        for (const std::string& line : Log::History())
            log += line + "\n";
        return log;
    }
};

TEST_F(LaunchTest, ScreenScenesAreValid) {
    for (const char* name : {"StartUp", "LoadGame", "MainUI"})
        EXPECT_NO_THROW(SceneFile::Validate(SceneFile::PathOfScene(name))) << name;
}

TEST_F(LaunchTest, StartUpReachesTheFirstLevelThroughLoadingAndMainUI) {
    SceneManager::LoadSceneNow("StartUp");
    std::vector<std::string> seen;
    // The budget keeps a stalled launch from looping forever. Running out of frames is no failure
    // by itself; the checks after the loop report what is missing.
    for (int frame = 0; frame < 240; ++frame) {
        mEngine->Frame();
        // Each name is noted once, at the first frame that has its scene, which gives the order of
        // appearance. Scenes that turn up in the same frame are noted in the order of this list.
        for (const char* name : {"LoadGame", "MainUI", "Level_01"})
            if (SceneManager::GetSceneByName(name) != nullptr && std::find(seen.begin(), seen.end(), name) == seen.end())
                seen.push_back(name);
        // Waits for both the level's name and the hidden loading screen, so the checks below see a
        // finished launch and not one midway.
        if (MainUI::mInstance != nullptr && MainUI::mInstance->mCurrentStageName == "Level_01" &&
            !LoadingUI::mInstance->gameObject().activeSelf())
            break;
    }
    // An assertion, because the following lines dereference the instance.
    ASSERT_NE(MainUI::mInstance, nullptr) << LogText();
    EXPECT_EQ(MainUI::mInstance->mCurrentStageName, "Level_01") << LogText();
    EXPECT_EQ(seen, (std::vector<std::string>{"LoadGame", "MainUI", "Level_01"}));
    EXPECT_EQ(SceneManager::GetSceneByName("LoadGame"), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("StartUp"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level_01");
    EXPECT_TRUE(Log::Contains("path: " + mFolder.string())) << LogText();
    EXPECT_TRUE(Log::Contains("level_name: Level_01"));
    // A value of 1 means this launch was counted once and no earlier count was carried on.
    EXPECT_EQ(Preferences::GetInt("StartUp"), 1);
    EXPECT_FALSE(Log::Contains("error")) << LogText();
    // The loading screen survived the loading scene and is hidden.
    ASSERT_NE(LoadingUI::mInstance, nullptr);
    EXPECT_FALSE(LoadingUI::mInstance->gameObject().activeSelf());
    // The HUD follows the level's structure.
    EXPECT_TRUE(MainUI::mInstance->mBattelPanel->mModelContrller);
    EXPECT_EQ(MainUI::mInstance->mBattelPanel->mLevelText->text(), "1");
}

TEST_F(LaunchTest, LoadingSceneOpenedDirectlyShowsBlackAndStillAddsTheMainUI) {
    SceneManager::LoadSceneNow("LoadGame");
    mEngine->Frame();
    ASSERT_NE(LoadingUI::mInstance, nullptr);
    EXPECT_FALSE(LoadingUI::mInstance->mLoadingRoot->activeSelf());
    EXPECT_TRUE(LoadingUI::mInstance->mLoadingBG->gameObject().activeSelf());
    EXPECT_EQ(LoadingUI::mInstance->mLoadingBG->color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // The scene is looked for before each step, so the loop ends as soon as it is there and gives
    // up after ten frames.
    for (int frame = 0; frame < 10 && SceneManager::GetSceneByName("MainUI") == nullptr; ++frame)
        mEngine->Frame();
    EXPECT_NE(SceneManager::GetSceneByName("MainUI"), nullptr);
}

} // namespace

namespace {

// The loading screen's picture hides the whole screen, the strip kept for the banner included:
// the world loads under it unseen (and undrawn) down to the bottom edge.
TEST_F(LaunchTest, LoadingScreenCoversTheWholeScreen) {
    SceneManager::LoadSceneNow("StartUp");
    // Stops at the first frame that has an instance, because the launch hides the loading screen
    // again later on.
    for (int frame = 0; frame < 4 && LoadingUI::mInstance == nullptr; ++frame)
        mEngine->Frame();
    ASSERT_NE(LoadingUI::mInstance, nullptr);
    LoadingUI& loading = *LoadingUI::mInstance;
    ASSERT_TRUE(loading.mLoadingRoot->activeInHierarchy());
    auto* screen = loading.gameObject().GetComponent<RectTransform>();
    ASSERT_NE(screen, nullptr);
    auto all = screen->GetWorldCorners();
    bool covered = false;
    // One image has to cover the screen alone; several that do so only together are not accepted.
    for (Image* image : loading.mLoadingRoot->GetComponentsInChildren<Image>()) {
        auto c = image->rectTransform()->GetWorldCorners();
        // Corner 0 is compared as the lower bound and corner 2 as the upper one, so an image may
        // reach past the screen but not fall short of it. Full alpha and the plain white sprite
        // rule out pictures that could let the world show through.
        if (image->color.a == 1.0f && image->sprite == SpriteId::White && c[0].x <= all[0].x && c[0].y <= all[0].y &&
            c[2].x >= all[2].x && c[2].y >= all[2].y)
            covered = true;
    }
    EXPECT_TRUE(covered);
}

} // namespace
