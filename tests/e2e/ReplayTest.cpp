// The instant replay in the whole game, driven through the real input path: a scripted shot
// at the first level's wall, then taps on the replay controls.
#include "TestSandbox.h"
#include "engine/core/Transform.h"
#include "app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "flow/LoadingUI.h"
#include "flow/MainUI.h"
#include "shooting/PlayerControl.h"
#include "shooting/ReplayFrames.h"
#include "shooting/ShotRecorder.h"
#include "shooting/ShotReplay.h"
#include "shooting/TouchManager.h"
#include "structure/HitBox.h"
#include "structure/ModelContrller.h"
#include "ui/BattelPanel.h"
#include "ui/WinPanel.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

using namespace bf;

namespace {

constexpr int cFrameCap = 3000;

struct BlockPose {
    glm::vec3 position;
    glm::quat rotation;
    bool operator==(const BlockPose&) const = default;
};

class ReplayTest : public ::testing::Test {
protected:
    void Start(const std::string& name, bool offscreen, const std::string& level = "Level_01") {
        Log::SetEcho(false);
        Log::ClearHistory();
        app::Options options;
        mDataDir = (test::TestSandbox::Current().dataFolder() / name).string();
        options.dataDir = mDataDir;
        options.contentDir = BF_SOURCE_DIR;
        options.scene = level;
        options.seed = 11;
        options.headless = !offscreen;
        options.offscreen = offscreen;
        mSession = std::make_unique<app::Session>(options);
        mSession->Start();
        RunUntil([] {
            return PlayerControl::mInstance != nullptr && ModelContrller::mInstance != nullptr && LoadingUI::mInstance != nullptr &&
                   !LoadingUI::mInstance->gameObject().activeSelf();
        });
        ASSERT_NE(PlayerControl::mInstance, nullptr) << "the level did not load";
        Frames(10); // past the shot controller's Start
    }

    void TearDown() override {
        mSession.reset();
        Log::SetEcho(true);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            mSession->engine().Frame();
    }
    int RunUntil(const std::function<bool()>& done) {
        int frames = 0;
        while (!done() && frames < cFrameCap && Log::ErrorCount() == 0) {
            mSession->engine().Frame();
            ++frames;
        }
        return frames;
    }

    // A press and release, a few frames apart, as a finger does it.
    void Tap(glm::vec2 at) {
        ScriptedInput::Queue(ScriptedEvent::Down(at));
        Frames(3);
        ScriptedInput::Queue(ScriptedEvent::Up(at));
        Frames(2);
    }
    // One shot of the single ball at a point: by default the middle of the first level's wall,
    // which wins it.
    void Shoot(glm::vec3 at = glm::vec3(0.0f, 2.0f, 20.0f)) { Tap(glm::vec2(Camera::main()->WorldToScreenPoint(at))); }
    // The fourth level's gate between its towers: it comes down, the towers stand, no victory.
    static constexpr glm::vec3 cGate{0.0f, 4.0f, 21.0f};
    static glm::vec2 CentreOf(const GameObject& object) {
        auto corners = object.GetComponent<RectTransform>()->GetWorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }
    static GameObject& HudButton() { return *MainUI::mInstance->mBattelPanel->mReplayButton; }

    static std::vector<BlockPose> Blocks() {
        std::vector<BlockPose> poses;
        for (HitBox* block : ModelContrller::mInstance->gameObject().GetComponentsInChildren<HitBox>(true))
            poses.push_back({block->transform().position(), block->transform().rotation()});
        return poses;
    }
    static int Shots() { return PlayerControl::mInstance->mTouchManager->mShotsFired; }

    std::unique_ptr<app::Session> mSession;
    std::string mDataDir;
};

TEST_F(ReplayTest, TheHudButtonComesWithTheFirstShotAndATapOnItPlaysTheShotBack) {
    Start("hud", false);
    ShotRecorder& recorder = *ShotRecorder::mInstance;
    Frames(5);
    EXPECT_FALSE(HudButton().activeInHierarchy()) << "no shot yet, nothing to replay";
    Shoot();
    EXPECT_EQ(Shots(), 1);
    EXPECT_TRUE(recorder.recording());
    Frames(2);
    EXPECT_FALSE(HudButton().activeInHierarchy()) << "not while the shot plays out";
    RunUntil([&] { return !recorder.recording(); });
    Frames(1);
    EXPECT_TRUE(HudButton().activeInHierarchy()) << "the shot can be replayed";
    EXPECT_GT(recorder.trace().bodyCount(), 1u) << "the ball and some blocks";
    EXPECT_GT(recorder.trace().duration(), 0.5f);
    EXPECT_LE(recorder.trace().duration(), ShotTrace::cMaxSeconds);
    WinPanel& win = *MainUI::mInstance->mWinPanel;
    RunUntil([&] { return win.gameObject().activeInHierarchy(); });
    Frames(2);
    ASSERT_TRUE(win.gameObject().activeInHierarchy());
    EXPECT_TRUE(win.mReplayBtn->activeInHierarchy());
}

TEST_F(ReplayTest, ATapEndsTheReplayAndPutsTheViewBackWithoutFiring) {
    Start("tap", false, "Level_04");
    Shoot(cGate);
    RunUntil([] { return !ShotRecorder::mInstance->recording(); });
    Frames(1);
    ASSERT_TRUE(HudButton().activeInHierarchy());
    Transform& camera = Camera::main()->transform();
    const glm::vec3 viewPosition = camera.localPosition();
    const glm::quat viewRotation = camera.localRotation();
    Canvas& hud = *MainUI::mInstance->gameObject().GetComponent<Canvas>();
    const size_t meshes = MeshRenderer::All().size();

    Tap(CentreOf(HudButton()));
    ASSERT_TRUE(ShotReplay::IsPlaying());
    EXPECT_FALSE(hud.enabled()) << "the interface is out of the way";
    Frames(60);
    EXPECT_EQ(camera.localPosition(), viewPosition) << "the camera's object never moves";
    ASSERT_TRUE(Camera::main()->hasDrawPose());
    EXPECT_GT(glm::distance(Camera::main()->drawPosition(), camera.position()), 1.0f) << "the view follows the shot";
    EXPECT_GT(ShotReplay::mInstance->traceTime(), 0.0f);
    EXPECT_LT(ShotReplay::mInstance->traceTime(), 65.0f / 60.0f * ShotReplay::cSpeed);

    // The tap that ends it lands where a shot would go: it fires nothing.
    const int shots = Shots();
    Shoot();
    EXPECT_FALSE(ShotReplay::IsPlaying());
    EXPECT_EQ(Shots(), shots) << "the ending tap fired";
    EXPECT_EQ(camera.localPosition(), viewPosition);
    EXPECT_EQ(camera.localRotation(), viewRotation);
    EXPECT_FALSE(Camera::main()->hasDrawPose());
    EXPECT_TRUE(hud.enabled());
    Frames(1); // the copies go at the end of the frame
    EXPECT_EQ(MeshRenderer::All().size(), meshes) << "every copy gone, every hidden mesh back";
    // And play goes on as before: the next tap fires, and the button goes until it has played out.
    Frames(5);
    Shoot();
    EXPECT_EQ(Shots(), shots + 1);
    EXPECT_FALSE(HudButton().activeInHierarchy());
}


// The same two shots played three times from the same seed: without the recorder, with it, and
// with a replay of the first watched before the second; every block ends where it did the first time.
TEST_F(ReplayTest, NeitherTheTraceNorAReplayChangesHowTheLevelPlays) {
    std::vector<BlockPose> standing;
    auto play = [&](const std::string& name, bool tracing, bool replay) {
        Start(name, false, "Level_04");
        standing = Blocks();
        if (!tracing)
            ShotRecorder::mInstance->SetEnabled(false);
        Shoot(cGate);
        // Past the time cap: the trace is whole and the replay button up (when tracing).
        Frames(static_cast<int>((ShotTrace::cMaxSeconds + 1.0f) * 60.0f));
        if (replay) {
            Tap(CentreOf(HudButton()));
            EXPECT_TRUE(ShotReplay::IsPlaying());
            Frames(60);
            Shoot(); // the tap that ends it
            EXPECT_FALSE(ShotReplay::IsPlaying());
        } else {
            Frames(5 + 60 + 5);
        }
        EXPECT_EQ(ShotRecorder::mInstance->trace().empty(), !tracing);
        Shoot(glm::vec3(-4.5f, 6.0f, 21.5f)); // the second shot, at the west tower
        Frames(300);
        EXPECT_EQ(Shots(), 2);
        std::vector<BlockPose> poses = Blocks();
        mSession.reset();
        return poses;
    };
    const std::vector<BlockPose> untraced = play("untraced", false, false);
    const std::vector<BlockPose> traced = play("traced", true, false);
    const std::vector<BlockPose> replayed = play("replayed", true, true);
    ASSERT_FALSE(untraced.empty());
    EXPECT_FALSE(untraced == standing) << "the shot brought blocks down";
    EXPECT_TRUE(traced == untraced) << "tracing changed the outcome";
    EXPECT_TRUE(replayed == untraced) << "the replay changed the outcome";
}

// Saving from the victory screen writes the pictures into the data folder and names it in the log.
TEST_F(ReplayTest, SavingTheReplayWritesAShortPictureSequence) {
    Start("save", true);
    Shoot();
    WinPanel& win = *MainUI::mInstance->mWinPanel;
    RunUntil([&] { return win.mReplayBtn->activeInHierarchy(); });
    ASSERT_TRUE(win.mReplayBtn->activeInHierarchy()) << "no victory screen with a replay";
    GameObject* save = GameObject::Find("MainUI/WinPanel/Card/ReplayRow/Save");
    ASSERT_NE(save, nullptr);
    Tap(CentreOf(*save));
    ASSERT_TRUE(ShotReplay::IsPlaying());
    Frames(90);
    const int written = ShotReplay::mInstance->savedFrames();
    Tap(glm::vec2(270.0f, 480.0f));
    ASSERT_FALSE(ShotReplay::IsPlaying());
    EXPECT_GE(written, 2);
    EXPECT_LE(written, ReplayFrames::cMaxFrames);
    const std::filesystem::path replays = std::filesystem::path(mDataDir) / "replays";
    ASSERT_TRUE(std::filesystem::is_directory(replays));
    std::filesystem::path folder = std::filesystem::directory_iterator(replays)->path();
    EXPECT_TRUE(Log::Contains(fmt::format("replay saved: {} frames in {}", written, folder.string()))) << test::TestSandbox::LogText();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.path().extension() == ".png" ? 1 : 0;
    EXPECT_EQ(files, written);
    EXPECT_TRUE(std::filesystem::exists(folder / "frame_000.png"));
}

} // namespace
