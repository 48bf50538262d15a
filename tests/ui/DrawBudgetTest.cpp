#include "ScreensFixture.h"
#include "flow/LevelReferee.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

#include <functional>

using namespace bf;

namespace {

// The game's real scenes drawn offscreen, frame by frame, through the screens a run passes:
// every frame keeps to the draw-call budget of a phone, the level loads and the frames where
// an interface camera is on beside the level's included.
class DrawBudgetTest : public test::ScreensFixture {
protected:
    static constexpr int cBudget = 12;

    // One stretch of a run: what the player (or the game) does, then the frames until `done`.
    struct Step {
        const char* what;
        std::function<void(MainUI&)> act;
        std::function<bool(MainUI&)> done;
        int frameLimit;
    };

    void SetUp() override {
        ScreensFixture::SetUp();
        UseGameScenes();
    }

    void InstallRenderer() {
        GraphicsOptions graphics;
        graphics.headless = false;
        graphics.offscreen = true;
        graphics.width = 540;
        graphics.height = 960;
        graphics.vsync = false;
        mRenderer = &Renderer::Install(*mEngine, graphics);
    }

    static std::string Cameras() {
        std::string names;
        for (Camera* camera : Camera::allCameras())
            names += (names.empty() ? "" : ", ") + camera->gameObject().name();
        return names;
    }
    static bool LevelIn(const MainUI& ui, const std::string& level) {
        return ui.mCurrentStageName == level && LoadingUI::mInstance != nullptr && !LoadingUI::mInstance->gameObject().activeSelf();
    }
    static int WorldMeshes() {
        int count = 0;
        for (MeshRenderer* mesh : MeshRenderer::All())
            count += mesh->IsDestroyPending() ? 0 : 1;
        return count;
    }

    // Runs the steps, checking every frame's draw calls; at the end of each, with the screen
    // settled, the world is drawn once: every mesh, by the level's camera alone.
    void Walk(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.act(*MainUI::mInstance);
            int frame = 0;
            for (; frame < step.frameLimit && !step.done(*MainUI::mInstance); ++frame) {
                mEngine->Frame();
                EXPECT_LE(mRenderer->drawCalls(), cBudget) << "frame " << frame << ", cameras " << Cameras();
            }
            ASSERT_LT(frame, step.frameLimit) << "not reached";
            mEngine->Frame();
            EXPECT_LE(mRenderer->drawCalls(), cBudget);
            EXPECT_EQ(mRenderer->instances(), WorldMeshes()) << "cameras " << Cameras();
        }
    }
    void StartInLevel1() {
        StartAndPlayUntilTheFirstLevel();
        ASSERT_TRUE(MainUI::mInstance != nullptr && LevelIn(*MainUI::mInstance, "Level_01"));
        InstallRenderer();
    }

    Renderer* mRenderer = nullptr;
};

const auto cNothing = [](MainUI&) {};

TEST_F(DrawBudgetTest, StartingTheGameAndLoadingTheFirstLevel) {
    InstallRenderer();
    SceneManager::LoadSceneNow("StartUp");
    for (int frame = 0; frame < 240 && !(MainUI::mInstance != nullptr && LevelIn(*MainUI::mInstance, "Level_01")); ++frame) {
        mEngine->Frame();
        EXPECT_LE(mRenderer->drawCalls(), cBudget) << "frame " << frame << ", cameras " << Cameras();
    }
    ASSERT_TRUE(MainUI::mInstance != nullptr && LevelIn(*MainUI::mInstance, "Level_01"));
    Walk({{"the first frames of play", cNothing, [n = 0](MainUI&) mutable { return ++n > 5; }, 10}});
}

TEST_F(DrawBudgetTest, VictoryThenTheNextLevel) {
    StartInLevel1();
    Walk({{"victory screen",
           [](MainUI& ui) {
               LevelReferee::Current().Win();
               ui.mWinPanel->ShowPanel();
               ui.mWinPanel->currentValue = ui.mWinPanel->targetValue; // the fill is tested without drawing
           },
           [](MainUI& ui) { return ui.mWinPanel->mNextBtn->activeSelf(); }, 10},
          {"loading the next level from the victory screen", [](MainUI& ui) { ui.mBattelPanel->NextLevel(); },
           [](MainUI& ui) { return LevelIn(ui, "Level_02"); }, 60}});
}

TEST_F(DrawBudgetTest, ChestScreen) {
    StartInLevel1();
    Walk({{"victory screen opening the chest",
           [this](MainUI& ui) {
               SetLevel(4);
               LevelReferee::Current().Win();
               ui.mWinPanel->ShowPanel();
               ui.mWinPanel->currentValue = ui.mWinPanel->targetValue;
           },
           [](MainUI& ui) { return ui.mWinPanel->mGetChestPlane->activeSelf(); }, 10}});
}

TEST_F(DrawBudgetTest, FailureThenARetry) {
    StartInLevel1();
    Walk({{"failure screen", [](MainUI& ui) { ui.mFailPanel->ShowPanel(); }, [n = 0](MainUI&) mutable { return ++n > 5; }, 10},
          {"reloading the level", [](MainUI& ui) { ui.mBattelPanel->ReloadLevel(); },
           [loading = false](MainUI& ui) mutable {
               loading = loading || LoadingUI::mInstance->gameObject().activeSelf();
               return loading && LevelIn(ui, "Level_01");
           },
           60}});
}

} // namespace
