// A fort from a code, played inside the whole game; codes from the command line, refused or made.
#include "GameRun.h"
#include "TestSandbox.h"
#include "app/App.h"
#include "engine/core/SceneManager.h"
#include "structure/FortCode.h"
#include "structure/ModelContrller.h"
#include "structure/StructureLayout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace bf::test {
namespace {

std::string Scene(const char* name) { return std::string(BF_SOURCE_DIR) + "/scenes/" + name + ".json"; }

class FortPlay : public SandboxTest {
protected:
    std::pair<std::string, int> Run(const std::string& arguments) { return RunGame(arguments); }
    std::string Headless() const { return "--headless --frames 30 --data-dir '" + mFolder.string() + "' --content-dir '" + BF_SOURCE_DIR + "'"; }
};

TEST_F(FortPlay, TheCodesFortIsPlayedInTheWholeGame) {
    LevelDescription fort = FortCode::Decode(FortCode::Encode(FortCode::DescriptionOfFile(Scene("Level_16"))));
    app::Options options;
    options.headless = true;
    options.seed = 7;
    options.fort = std::make_shared<const LevelDescription>(fort);
    app::Session session(options);
    session.Start();
    for (int frame = 0; frame < 240 && (ModelContrller::mInstance == nullptr || ModelContrller::mInstance->mBrickCount == 0); ++frame)
        session.Step();
    ASSERT_NE(ModelContrller::mInstance, nullptr) << "the fort's level never started";
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Fort");
    EXPECT_EQ(ModelContrller::mInstance->mBrickCount, static_cast<int>(StructureLayout::Lay(fort).blocks.size()));
}

TEST_F(FortPlay, LevelsCodePrintsOneLineTheGamePlays) {
    auto [out, code] = Run("levels code '" + Scene("Level_05") + "'");
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(out, "fort code: " + FortCode::Encode(FortCode::DescriptionOfFile(Scene("Level_05"))) + "\n");
    auto [played, status] = Run(Headless() + " --fort " + out.substr(11, out.size() - 12));
    EXPECT_EQ(status, 0) << played;
}

TEST_F(FortPlay, ADamagedCodeIsRefusedBeforeTheGameStarts) {
    std::string good = FortCode::Encode(FortCode::DescriptionOfFile(Scene("Level_05")));
    std::string damaged = good.substr(0, good.size() - 2);
    auto [out, code] = Run(Headless() + " --fort " + damaged);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out, "breakfort: --fort: the fort code is damaged or cut short (its checksum does not match)\n");
    auto [foreign, foreignCode] = Run(Headless() + " --fort " + FortCode::Wrap(9, FortCode::Unwrap(good)));
    EXPECT_EQ(foreignCode, 2);
    EXPECT_NE(foreign.find("another version of the game (version 9"), std::string::npos) << foreign;
}

} // namespace
} // namespace bf::test
