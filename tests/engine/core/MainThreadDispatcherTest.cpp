#include "engine/core/MainThreadDispatcher.h"

#include "CoreTestSupport.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using namespace bf;
using bf::test::MakeRecorder;

namespace {

// Notes the render step in the same journal as the behaviours.
class RenderJournal : public Subsystem {
public:
    explicit RenderJournal(std::vector<std::string>& journal) : mJournal(journal) {}
    void AfterRoutines() override { mJournal.push_back("tweens"); }
    void Render() override { mJournal.push_back("render"); }

private:
    std::vector<std::string>& mJournal;
};

} // namespace

TEST(MainThreadDispatcher, RunsQueuedWorkFromOtherThreadsInOrder) {
    MainThreadDispatcher::Clear();
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            MainThreadDispatcher::Enqueue([&seen, i] { seen.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(seen.empty());
    MainThreadDispatcher::Drain();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(seen[i], i);
}

TEST(MainThreadDispatcher, TheFrameDrainsItAfterLateUpdateAndBeforeRender) {
    std::vector<std::string> journal; // outlives the engine, whose shutdown still reports
    Engine engine;
    engine.AddSubsystem(std::make_unique<RenderJournal>(journal));
    MakeRecorder("a", journal);
    engine.Frame();
    journal.clear();
    std::thread worker([&journal] { MainThreadDispatcher::Enqueue([&journal] { journal.push_back("queued"); }); });
    worker.join();
    engine.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "tweens", "a.LateUpdate", "queued", "render"}));
    engine.Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "queued"), 1) << "drained work runs once";
}
