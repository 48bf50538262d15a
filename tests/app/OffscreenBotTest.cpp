// The bot playing offscreen is watched by no one: its frames go undrawn, and the picture it
// keeps is drawn when it is taken.
#include "HeadlessOptions.h"
#include "TestSandbox.h"

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace bf;

namespace {

app::Options OffscreenBot(const std::string& sub) {
    app::Options options = test::HeadlessOptions(sub);
    options.headless = false;
    options.offscreen = true;
    options.window = {270, 480};
    options.autoplayLevels = 1;
    options.seed = 5;
    return options;
}

TEST(OffscreenBot, DrawsOnlyThePictureItKeeps) {
    app::Options options = OffscreenBot("bot");
    const std::filesystem::path shot = test::TestSandbox::Current().dataFolder() / "victory.png";
    options.victoryScreenshot = shot.string();
    app::Session session(options);
    session.Start();
    ASSERT_NE(Renderer::Current(), nullptr);
    EXPECT_FALSE(Renderer::Current()->drawEveryFrame);
    session.engine().Frame();
    EXPECT_EQ(Renderer::Current()->drawCalls(), 0) << "no frame of its own";
    EXPECT_EQ(session.Run(), 0) << "the bot won its level";
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 10000u) << "a whole victory screen";
}

TEST(OffscreenBot, DrawsEveryFrameForItsStatsAndWhenAPersonPlays) {
    app::Options stats = OffscreenBot("stats");
    stats.stats = true;
    {
        app::Session session(stats);
        EXPECT_TRUE(Renderer::Current()->drawEveryFrame) << "--stats measures the drawing";
    }
    app::Options person = OffscreenBot("person");
    person.autoplayLevels = 0;
    app::Session session(person);
    EXPECT_TRUE(Renderer::Current()->drawEveryFrame);
}

} // namespace
