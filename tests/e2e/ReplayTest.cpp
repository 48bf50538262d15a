// The instant replay in the whole game, driven through the real input path: a scripted shot
// at the first level's wall, then taps on the replay controls.
#include "FullDisk.h"
#include "GameSession.h"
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
#include "engine/render/ParticleSystem.h"
#include "structure/BlastEffects.h"
#include "structure/HitBox.h"
#include "structure/ModelContrller.h"
#include "ui/BattelPanel.h"
#include "ui/SaveNotice.h"
#include "ui/WinPanel.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace bf;

namespace {

struct BlockPose {
    glm::vec3 position;
    glm::quat rotation;
    bool operator==(const BlockPose&) const = default;
};

class ReplayTest : public test::GameSession {
protected:
    static GameObject& HudButton() { return *MainUI::mInstance->mBattelPanel->mReplayButton; }
    // Wins the first level with one shot and returns the victory screen's SAVE button.
    GameObject* SaveButtonAfterAWin(const std::string& name) {
        Start(name, true);
        Shoot();
        WinPanel& win = *MainUI::mInstance->mWinPanel;
        RunUntil([&] { return win.cardShown() && win.mReplayBtn->activeInHierarchy(); });
        if (!win.mReplayBtn->activeInHierarchy())
            return nullptr;
        return GameObject::Find("MainUI/WinPanel/Card/ReplayRow/Save");
    }

    static std::vector<BlockPose> Blocks() {
        std::vector<BlockPose> poses;
        for (HitBox* block : ModelContrller::mInstance->gameObject().GetComponentsInChildren<HitBox>(true))
            poses.push_back({block->transform().position(), block->transform().rotation()});
        return poses;
    }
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
    EXPECT_FALSE(HudButton().activeInHierarchy()) << "not while the ball is on its way";
    RunUntil([&] { return recorder.trace().firstBlast().has_value(); });
    Frames(1);
    EXPECT_TRUE(HudButton().activeInHierarchy()) << "the shot can be replayed from its blast on";
    EXPECT_TRUE(recorder.recording()) << "while the fall is still being taken";
    RunUntil([&] { return !recorder.recording(); });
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
    RunUntil([] { return HudButton().activeInHierarchy(); });
    ASSERT_TRUE(HudButton().activeInHierarchy());
    Frames(60); // the blast's camera shake settles: the view it leaves is the one to come back to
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
    EXPECT_LT(ShotReplay::mInstance->traceTime(), 65.0f / 60.0f) << "never faster than the shot itself";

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


TEST(ReplaySpeed, FliesAtNormalSpeedAndSlowsForTheImpact) {
    struct Case {
        const char* name;
        float time;
        std::optional<float> impact;
        float speed;
    };
    const float slow = ShotReplay::cSlowSpeed;
    const Case cases[] = {
        {"a shot that blasted nothing", 1.9f, std::nullopt, 1.0f},
        {"the flight", 0.5f, 2.0f, 1.0f},
        {"just before the lead", 2.0f - ShotReplay::cSlowLead - 0.01f, 2.0f, 1.0f},
        {"the lead into the impact", 2.0f - ShotReplay::cSlowLead + 0.01f, 2.0f, slow},
        {"the impact", 2.0f, 2.0f, slow},
        {"the first of the fall", 2.0f + ShotReplay::cSlowAfter - 0.01f, 2.0f, slow},
        {"half way back", 2.0f + ShotReplay::cSlowAfter + ShotReplay::cRampSeconds * 0.5f, 2.0f, (slow + 1.0f) * 0.5f},
        {"the rest of the fall", 6.0f, 2.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ShotReplay::SpeedAt(c.time, c.impact), c.speed, 1e-4f) << c.name;
}

// Started at once after the blast: the replay flies in at normal speed, slows for the impact
// and shows its flash, debris and dust while the live ones wait out of sight.
TEST_F(ReplayTest, ReplayedAtOnceItSlowsForTheImpactAndShowsTheBlast) {
    Start("impact", false, "Level_04");
    Shoot(cGatePost);
    const ShotRecorder& recorder = *ShotRecorder::mInstance;
    RunUntil([] { return HudButton().activeInHierarchy(); });
    ASSERT_TRUE(recorder.trace().firstBlast().has_value());
    const float impact = *recorder.trace().firstBlast();
    ASSERT_TRUE(recorder.recording());
    Tap(CentreOf(HudButton()));
    ASSERT_TRUE(ShotReplay::IsPlaying());
    ShotReplay& replay = *ShotReplay::mInstance;
    ASSERT_TRUE(BlastEffects::mInstance && BlastEffects::mInstance->mDust);
    EXPECT_FALSE(BlastEffects::mInstance->mDust->isActiveAndEnabled()) << "the live dust waits out of sight";

    auto replayDust = [] {
        GameObject* effects = GameObject::Find("ReplayEffects");
        int particles = 0;
        if (effects != nullptr)
            for (ParticleSystem* system : effects->GetComponentsInChildren<ParticleSystem>())
                particles += system->particleCount();
        return particles;
    };
    float before = replay.traceTime();
    float flightStep = 0.0f, impactStep = 1.0f;
    bool dustBeforeImpact = false;
    while (ShotReplay::IsPlaying() && replay.traceTime() < impact + 0.2f) {
        Frames(1);
        const float step = replay.traceTime() - before;
        before = replay.traceTime();
        if (before < impact - ShotReplay::cSlowLead - 0.05f)
            flightStep = std::max(flightStep, step);
        else if (before > impact - ShotReplay::cSlowLead + 0.05f)
            impactStep = std::min(impactStep, step);
        if (before < impact - 0.02f && replayDust() > 0)
            dustBeforeImpact = true;
    }
    ASSERT_TRUE(ShotReplay::IsPlaying());
    EXPECT_NEAR(flightStep, 1.0f / 60.0f, 1e-4f) << "the flight at normal speed";
    EXPECT_NEAR(impactStep, ShotReplay::cSlowSpeed / 60.0f, 1e-4f) << "a quarter speed at the impact";
    EXPECT_FALSE(dustBeforeImpact) << "the blast before the ball got there";
    EXPECT_GT(replayDust(), 20) << "the replay's blast: flash, debris and dust";
    Tap(Middle());
    EXPECT_FALSE(ShotReplay::IsPlaying());
    EXPECT_TRUE(BlastEffects::mInstance->mDust->isActiveAndEnabled()) << "the live effects are back";
    Frames(1);
    EXPECT_EQ(GameObject::Find("ReplayEffects"), nullptr) << "the replay's own effects are gone";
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
    GameObject* save = SaveButtonAfterAWin("save");
    ASSERT_NE(save, nullptr) << "no victory screen with a replay";
    Tap(CentreOf(*save));
    ASSERT_TRUE(ShotReplay::IsPlaying());
    Frames(90);
    Tap(Middle());
    ASSERT_FALSE(ShotReplay::IsPlaying());
    const int written = ShotReplay::mInstance->savedFrames();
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

// A disk that takes no more: the save says so on screen and in the log, with the system's
// reason, and leaves not one picture behind.
TEST_F(ReplayTest, ASaveOntoAFullDiskSaysSoAndLeavesNoPictures) {
    GameObject* save = SaveButtonAfterAWin("full");
    ASSERT_NE(save, nullptr) << "no victory screen with a replay";
    {
        test::FullDisk full(1024);
        Tap(CentreOf(*save));
        Frames(60);
    }
    if (ShotReplay::IsPlaying())
        Tap(Middle());

    EXPECT_TRUE(Log::Contains("replay not saved: File too large")) << test::TestSandbox::LogText();
    EXPECT_FALSE(Log::Contains("replay saved")) << test::TestSandbox::LogText();
    ASSERT_NE(SaveNotice::mInstance, nullptr);
    EXPECT_TRUE(SaveNotice::mInstance->showing());
    EXPECT_EQ(SaveNotice::mInstance->text(), "Replay not saved: File too large");
    std::error_code error;
    int left = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(mDataDir) / "replays", error))
        left += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(left, 0) << "pictures of a failed save were left";
}

// A saved replay tells the player how many are kept, and the oldest beyond them go.
TEST_F(ReplayTest, ASavedReplayTellsHowManyAreKept) {
    GameObject* save = SaveButtonAfterAWin("kept");
    ASSERT_NE(save, nullptr) << "no victory screen with a replay";
    const std::filesystem::path replays = std::filesystem::path(mDataDir) / "replays";
    for (int i = 0; i < 25; ++i)
        std::filesystem::create_directories(replays / fmt::format("2020_01_01_00_00_{:02}", i));
    Tap(CentreOf(*save));
    Frames(30);
    Tap(Middle()); // stopped early, it keeps the pictures taken so far
    ASSERT_FALSE(ShotReplay::IsPlaying());
    ASSERT_NE(SaveNotice::mInstance, nullptr);
    EXPECT_EQ(SaveNotice::mInstance->text(), "Replay saved - the newest 20 are kept");
    int folders = 0;
    for (const auto& entry : std::filesystem::directory_iterator(replays))
        folders += entry.is_directory() ? 1 : 0;
    EXPECT_EQ(folders, 20);
    EXPECT_FALSE(std::filesystem::exists(replays / "2020_01_01_00_00_05"));
    EXPECT_TRUE(std::filesystem::exists(replays / "2020_01_01_00_00_06"));
}

} // namespace
