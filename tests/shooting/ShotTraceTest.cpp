#include "shooting/ReplayCamera.h"
#include "shooting/ReplayFrames.h"
#include "shooting/ShotTrace.h"
#include "shooting/TraceCursor.h"

#include "TestSandbox.h"
#include "engine/render/PixelImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace bf;

namespace {

TracePose At(float x, float y = 0.0f, float z = 0.0f) { return {glm::vec3(x, y, z), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)}; }

// A trace of one block falling a metre over ten frames and one ball flying in.
ShotTrace FallingBlockAndBall() {
    ShotTrace trace;
    ShotTrace::Part box;
    trace.AddBody(At(0.0f, 1.0f, 20.0f), {&box, 1}, 0.0f, false);
    trace.AddBody(At(0.0f, 1.0f, 0.0f), {&box, 1}, 0.0f, true);
    for (int i = 1; i <= 10; ++i) {
        std::vector<ShotTrace::Move> moves{{0, At(0.0f, 1.0f - 0.1f * static_cast<float>(i), 20.0f), false},
                                           {1, At(0.0f, 1.0f, 2.0f * static_cast<float>(i)), i == 10}};
        EXPECT_TRUE(trace.AddSample(0.1f * static_cast<float>(i), moves));
    }
    return trace;
}

TEST(ShotTrace, HoldsItsBudgetWhateverItIsGiven) {
    ShotTrace trace;
    const size_t reserved = trace.reservedBytes();
    EXPECT_LE(reserved, ShotTrace::cBudgetBytes);
    EXPECT_LE(ShotTrace::cBudgetBytes, size_t{5} << 20) << "the trace is meant to stay within about 5 MiB";
    EXPECT_EQ(sizeof(ShotTrace::Entry), 24u);
    ShotTrace::Part box;
    for (size_t i = 0; i < ShotTrace::cBodyCapacity; ++i)
        ASSERT_EQ(trace.AddBody(At(0.0f), {&box, 1}, 0.0f, false), static_cast<int>(i));
    EXPECT_EQ(trace.AddBody(At(0.0f), {&box, 1}, 0.0f, false), -1) << "no body past the capacity";

    std::vector<ShotTrace::Move> all(ShotTrace::cBodyCapacity);
    for (size_t i = 0; i < all.size(); ++i)
        all[i].body = static_cast<uint32_t>(i);
    size_t taken = 0;
    float time = 0.0f;
    while (trace.AddSample(time, all)) {
        ++taken;
        time += 0.001f;
    }
    EXPECT_TRUE(trace.full());
    EXPECT_EQ(taken, ShotTrace::cEntryCapacity / ShotTrace::cBodyCapacity) << "whole samples up to the entry budget";
    EXPECT_EQ(trace.entryCount(), taken * all.size()) << "a sample that does not fit is not taken in part";
    EXPECT_FALSE(trace.AddSample(time, {})) << "full stays full";
    EXPECT_EQ(trace.reservedBytes(), reserved) << "the storage never grew";

    trace.Clear();
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(trace.full());
    EXPECT_EQ(trace.reservedBytes(), reserved) << "a new shot reuses the storage";
}

TEST(ShotTrace, KeepsTheFirstBlastsUpToItsCapacity) {
    ShotTrace trace;
    EXPECT_FALSE(trace.firstBlast().has_value());
    const size_t reserved = trace.reservedBytes();
    for (size_t i = 0; i < ShotTrace::cBlastCapacity; ++i)
        ASSERT_TRUE(trace.AddBlast({0.5f + static_cast<float>(i), glm::vec3(static_cast<float>(i)), glm::vec3(0, 1, 0), glm::vec4(1), 2.0f}));
    EXPECT_FALSE(trace.AddBlast({99.0f, glm::vec3(0), glm::vec3(0, 1, 0), glm::vec4(1), 2.0f})) << "no blast past the capacity";
    EXPECT_EQ(trace.blasts().size(), ShotTrace::cBlastCapacity);
    EXPECT_FLOAT_EQ(*trace.firstBlast(), 0.5f) << "the first blasts stay";
    EXPECT_FALSE(trace.empty());
    EXPECT_EQ(trace.reservedBytes(), reserved);
    trace.Clear();
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(trace.firstBlast().has_value());
}

// A trace read while it is still recorded: a body that joins later stands at its origin
// until its first entry.
TEST(TraceCursor, FollowsATraceThatGrowsBehindIt) {
    ShotTrace trace;
    ShotTrace::Part box;
    trace.AddBody(At(0.0f), {&box, 1}, 0.0f, true);
    std::vector<ShotTrace::Move> ball{{0, At(1.0f), false}};
    trace.AddSample(0.1f, ball);
    TraceCursor cursor(trace);
    cursor.Seek(0.05f);
    trace.AddBody(At(5.0f, 2.0f), {&box, 1}, 0.2f, false);
    std::vector<ShotTrace::Move> both{{0, At(2.0f), false}, {1, At(5.0f, 1.0f), false}};
    trace.AddSample(0.2f, both);
    cursor.Seek(0.1f);
    ASSERT_EQ(cursor.shown().size(), 2u);
    EXPECT_EQ(cursor.shown()[0].pose.position, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(cursor.shown()[1].pose.position, glm::vec3(5.0f, 2.0f, 0.0f)) << "the new block where it stood";
    cursor.Seek(0.2f);
    EXPECT_EQ(cursor.shown()[1].pose.position, glm::vec3(5.0f, 1.0f, 0.0f));
}

TEST(ShotTrace, StopsAtTheTimeCapAndTheSampleCapacity) {
    ShotTrace trace;
    ShotTrace::Part box;
    trace.AddBody(At(0.0f), {&box, 1}, 0.0f, false);
    std::vector<ShotTrace::Move> one{{0, At(1.0f), false}};
    EXPECT_TRUE(trace.AddSample(ShotTrace::cMaxSeconds, one));
    EXPECT_FALSE(trace.AddSample(ShotTrace::cMaxSeconds + 0.01f, one));
    EXPECT_EQ(trace.sampleCount(), 1u);

    trace.Clear();
    trace.AddBody(At(0.0f), {&box, 1}, 0.0f, false);
    for (size_t i = 0; i < ShotTrace::cSampleCapacity; ++i)
        ASSERT_TRUE(trace.AddSample(0.0f, one));
    EXPECT_FALSE(trace.AddSample(0.0f, one));
    EXPECT_EQ(trace.sampleCount(), ShotTrace::cSampleCapacity);
}

TEST(ShotTrace, FramesWithoutMotionAddNothing) {
    ShotTrace trace;
    EXPECT_TRUE(trace.AddSample(0.5f, {}));
    EXPECT_EQ(trace.sampleCount(), 0u);
}

TEST(ShotTrace, KeepsPosesToAMillimetreAndRotationsClose) {
    const glm::quat turned = glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.3f, 1.0f, -0.2f)));
    ShotTrace::Move move{7, {glm::vec3(-12.345f, 3.5f, 20.25f), turned}, true};
    ShotTrace::Entry entry = ShotTrace::Encode(move);
    TracePose back = ShotTrace::Decode(entry);
    EXPECT_EQ(entry.body, 7);
    EXPECT_EQ(entry.flags, ShotTrace::cHidden);
    EXPECT_LT(glm::distance(back.position, move.pose.position), 1e-3f);
    EXPECT_GT(std::abs(glm::dot(back.rotation, turned)), 0.99999f);
}

TEST(TraceCursor, ShowsOriginsFirstThenEasesBetweenSamples) {
    ShotTrace trace = FallingBlockAndBall();
    TraceCursor cursor(trace);
    cursor.Seek(0.0f);
    ASSERT_EQ(cursor.shown().size(), 2u);
    EXPECT_FLOAT_EQ(cursor.shown()[0].pose.position.y, 1.0f);
    cursor.Seek(0.25f); // halfway from the second sample to the third
    EXPECT_NEAR(cursor.shown()[0].pose.position.y, 0.75f, 1e-4f);
    EXPECT_NEAR(cursor.shown()[1].pose.position.z, 5.0f, 1e-4f);
    EXPECT_TRUE(cursor.shown()[1].visible);
    cursor.Seek(2.0f);
    EXPECT_NEAR(cursor.shown()[0].pose.position.y, 0.0f, 1e-4f);
    EXPECT_FALSE(cursor.shown()[1].visible) << "the ball is gone after its blast";
    cursor.Seek(0.1f); // and back again
    EXPECT_NEAR(cursor.shown()[0].pose.position.y, 0.9f, 1e-4f);
    EXPECT_TRUE(cursor.shown()[1].visible);
}

TEST(TraceCursor, HidesABallBeforeItsLaunchButShowsABlockBeforeItMoves) {
    ShotTrace trace;
    ShotTrace::Part box;
    trace.AddBody(At(0.0f), {&box, 1}, 0.5f, true);
    trace.AddBody(At(0.0f), {&box, 1}, 0.5f, false);
    TraceCursor cursor(trace);
    cursor.Seek(0.2f);
    EXPECT_FALSE(cursor.shown()[0].visible);
    EXPECT_TRUE(cursor.shown()[1].visible) << "the block stood there before it joined the trace";
    cursor.Seek(0.6f);
    EXPECT_TRUE(cursor.shown()[0].visible);
}

TEST(ReplayCamera, FollowsTheBallThenFramesTheCollapse) {
    ShotTrace trace = FallingBlockAndBall();
    TracePose view{glm::vec3(0.0f, 6.0f, -10.0f), glm::quatLookAtLH(glm::normalize(glm::vec3(0.0f, -0.2f, 1.0f)), glm::vec3(0, 1, 0))};
    ReplayCamera camera(trace, view, 60.0f);
    TraceCursor cursor(trace);
    cursor.Seek(0.2f);
    TracePose early = camera.At(cursor);
    glm::vec3 ball = cursor.shown()[1].pose.position;
    EXPECT_LT(early.position.z, ball.z) << "behind the ball";
    EXPECT_LT(glm::distance(early.position, ball), ReplayCamera::cFollowBack + ReplayCamera::cFollowUp);
    glm::vec3 ahead = early.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_GT(glm::dot(ahead, glm::normalize(ball - early.position)), 0.9f) << "looking at it";

    cursor.Seek(camera.followEnd() + ReplayCamera::cEaseSeconds + 0.01f);
    TracePose late = camera.At(cursor);
    EXPECT_LT(glm::distance(late.position, camera.framing().position), 1e-3f);
    glm::vec3 toFort = glm::normalize(glm::vec3(0.0f, 0.5f, 20.0f) - late.position);
    EXPECT_GT(glm::dot(late.rotation * glm::vec3(0.0f, 0.0f, 1.0f), toFort), 0.95f) << "the collapse is in the middle of the picture";
}

TEST(ReplayFrames, PlansABoundedEvenSequenceInANewFolder) {
    const std::filesystem::path data = test::TestSandbox::Current().dataFolder();
    ReplayFrames frames(data, 4.0f);
    EXPECT_EQ(frames.folder().parent_path(), data / "replays");
    int due = 0;
    PixelImage image;
    image.width = 2;
    image.height = 2;
    image.rgba.assign(16, 255);
    for (int frame = 0; frame <= 4 * 240; ++frame)
        if (frames.Due(static_cast<float>(frame) / 240.0f)) {
            frames.Write(image);
            ++due;
        }
    EXPECT_EQ(due, ReplayFrames::cMaxFrames);
    EXPECT_FALSE(std::filesystem::exists(frames.folder())) << "a replay in place before it is whole";
    frames.Finish(20);
    EXPECT_FALSE(std::filesystem::exists(frames.staging()));
    EXPECT_TRUE(std::filesystem::exists(frames.folder() / "frame_000.png"));
    EXPECT_TRUE(std::filesystem::exists(frames.folder() / "frame_047.png"));
    EXPECT_FALSE(std::filesystem::exists(frames.folder() / "frame_048.png"));
    // A second save in the same second gets a folder of its own.
    EXPECT_NE(ReplayFrames::NewFolder(data, frames.folder().filename().string()), frames.folder());
}

TEST(ReplayFrames, AShortShotIsNotSampledFasterThanThirtyAFrameSecond) {
    ReplayFrames frames(test::TestSandbox::Current().dataFolder(), 0.5f);
    int due = 0;
    PixelImage image;
    image.width = image.height = 1;
    image.rgba.assign(4, 0);
    for (int frame = 0; frame <= 120; ++frame)
        if (frames.Due(static_cast<float>(frame) / 240.0f)) {
            frames.Write(image);
            ++due;
        }
    EXPECT_EQ(due, 16);
}

} // namespace

TEST(ReplayFrames, AnUnfinishedSaveLeavesNothing) {
    const std::filesystem::path data = test::TestSandbox::Current().dataFolder();
    std::filesystem::path staging;
    {
        ReplayFrames frames(data, 1.0f);
        PixelImage image;
        image.width = image.height = 1;
        image.rgba.assign(4, 0);
        frames.Write(image);
        staging = frames.staging();
        EXPECT_TRUE(std::filesystem::exists(staging / "frame_000.png"));
    }
    EXPECT_FALSE(std::filesystem::exists(staging));
    EXPECT_TRUE(std::filesystem::is_empty(data / "replays"));
}

TEST(ReplayFrames, PruningKeepsTheNewestAndTouchesNothingElse) {
    const std::filesystem::path data = test::TestSandbox::Current().dataFolder();
    const std::filesystem::path replays = data / "replays";
    for (const char* name : {"2026_01_02_10_00_00", "2026_01_02_10_00_00_2", "2025_12_31_23_59_59", "2026_01_03_08_00_00",
                             ".2025_01_01_00_00_00.saving", "my pictures"})
        std::filesystem::create_directories(replays / name);
    std::ofstream(replays / "notes.txt") << "kept";
    EXPECT_EQ(ReplayFrames::Prune(data, 2), 2);
    EXPECT_FALSE(std::filesystem::exists(replays / "2025_12_31_23_59_59"));
    EXPECT_FALSE(std::filesystem::exists(replays / "2026_01_02_10_00_00"));
    EXPECT_TRUE(std::filesystem::exists(replays / "2026_01_02_10_00_00_2"));
    EXPECT_TRUE(std::filesystem::exists(replays / "2026_01_03_08_00_00"));
    EXPECT_FALSE(std::filesystem::exists(replays / ".2025_01_01_00_00_00.saving")) << "a save cut short by a crash stays";
    EXPECT_TRUE(std::filesystem::exists(replays / "my pictures"));
    EXPECT_TRUE(std::filesystem::exists(replays / "notes.txt"));
}

// Saves within one second take "_2" up to "_10" and beyond: they age in that order, not as text.
TEST(ReplayFrames, PruningAgesTheSameSecondsSavesByTheirNumber) {
    const std::filesystem::path data = test::TestSandbox::Current().dataFolder();
    const std::filesystem::path replays = data / "replays";
    for (const char* name : {"2026_01_02_10_00_00", "2026_01_02_10_00_00_2", "2026_01_02_10_00_00_9", "2026_01_02_10_00_00_10",
                             "2026_01_02_10_00_00_11", "2026_01_01_00_00_00_99999999999999999999"})
        std::filesystem::create_directories(replays / name);
    EXPECT_EQ(ReplayFrames::Prune(data, 2), 4);
    EXPECT_TRUE(std::filesystem::exists(replays / "2026_01_02_10_00_00_10"));
    EXPECT_TRUE(std::filesystem::exists(replays / "2026_01_02_10_00_00_11"));
    EXPECT_FALSE(std::filesystem::exists(replays / "2026_01_02_10_00_00_9"));
}
