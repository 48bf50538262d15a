#include "TestSandbox.h"
#include "app/App.h"
#include "app/LevelTrial.h"
#include "app/LevelsReport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/ContentFolder.h"
#include "engine/physics/Rigidbody.h"
#include "structure/HitBox.h"
#include "structure/HitBoxContrller.h"
#include "structure/ModelContrller.h"
#include "structure/Scenery.h"
#include "structure/SceneryLook.h"
#include "structure/StructureBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "structure/LevelDescription.h"
#include "engine/scene/SceneFile.h"

#include <nlohmann/json.hpp>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace bf::test {
namespace {

constexpr int cLevelCount = 16;
// A blast at the base must throw blocks clear, not nudge them.
constexpr float cLeastThrowSpeed = 8.0f;
// From this level on no single shot wins: one ball at any group fills less than the bar.
constexpr int cFirstSeveralShotLevel = 4;
// The last level asks this many shots of a good player at least.
constexpr int cLeastLastPar = 8;
// The whole fort stands this far inside the screen's edges at the start (share of its width
// and height), from the battle camera.
constexpr float cFrameMargin = 0.03f;
// On a landscape screen the fort spans at least this share of the screen's width or height:
// not a speck in open grass (a tall fort has only the band between the top bar and the tray).
constexpr float cLeastLandscapeShare = 0.25f;
// On a landscape screen the ammunition tray and the start hint sit under the fort, up to this
// share of the height from the bottom: no block may hide behind them.
constexpr float cLandscapeTrayAndHintTop = 0.41f;

// A fort must stand out from its ground: every colour of its palette this far from the
// ground's, and the palette as a whole farther still (CIE L*a*b* distances).
constexpr float cLeastColourDistance = 25.0f;
constexpr float cLeastMeanColourDistance = 40.0f;

// Pads the number to two digits, so 3 gives "Level_03", the form the scene names have.
std::string LevelName(int level) { return fmt::format("Level_{:02d}", level); }

// sRGB in 0..1 to CIE L*a*b* (D65).
glm::vec3 Lab(const glm::vec3& rgb) {
    // Undoes the sRGB curve, which is a straight line near black and a power curve above it.
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    glm::vec3 l(linear(rgb.r), linear(rgb.g), linear(rgb.b));
    // X and Z are divided by those of the D65 white, and Y needs no division because its white is
    // 1. White therefore comes out as about (1, 1, 1).
    glm::vec3 xyz(glm::dot(l, glm::vec3(0.4124f, 0.3576f, 0.1805f)) / 0.95047f, glm::dot(l, glm::vec3(0.2126f, 0.7152f, 0.0722f)),
                  glm::dot(l, glm::vec3(0.0193f, 0.1192f, 0.9505f)) / 1.08883f);
    // The cube root is infinitely steep at zero, so a straight line replaces it for very dark
    // values.
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    glm::vec3 v(f(xyz.x), f(xyz.y), f(xyz.z));
    // For white all three values are 1, which gives L = 100 and a = b = 0. For black they are all
    // 16/116, which gives L = 0.
    return {116.0f * v.y - 16.0f, 500.0f * (v.x - v.y), 200.0f * (v.y - v.z)};
}

// Plain Euclidean distance in Lab, where black and white are about 100 apart; the limits above are
// on this scale.
float ColourDistance(const glm::vec3& a, const glm::vec3& b) { return glm::distance(Lab(a), Lab(b)); }

/// A headless game session over the repository's scenes, in the sandbox's data folder.
class LevelSession : public SandboxTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        app::Options options;
        options.headless = true;
        options.dataDir = mFolder.string();
        options.contentDir = BF_SOURCE_DIR;
        options.scene = LevelName(GetParam());
        options.seed = app::cReferenceSeed;
        mSession = std::make_unique<app::Session>(options);
        Log::SetEcho(false);
    }
    void TearDown() override { mSession.reset(); }

    // Made in SetUp and destroyed in TearDown, so no two levels share a session.
    std::unique_ptr<app::Session> mSession;
};

using LevelStructureTest = LevelSession;

TEST_P(LevelStructureTest, EveryBlockIsStandingFixedAndInOneGroupOfTheStructure) {
    SceneManager::LoadSceneNow(LevelName(GetParam()));
    // The level runs for two frames before the checks, so the equal counts below also show that no
    // block was lost in them.
    mSession->engine().Frame();
    mSession->engine().Frame();
    ModelContrller* model = ModelContrller::mInstance;
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->GetComponent<StructureBuilder>(), nullptr);
    EXPECT_GT(model->mBrickCount, 0);
    EXPECT_EQ(model->mHitbox.size(), static_cast<size_t>(model->mBrickCount)) << "nothing comes down by itself";
    // Counts in how many groups each block appears; a block met for the first time starts from
    // zero.
    std::map<const HitBox*, int> groupsOf;
    for (const Ref<HitBoxContrller>& group : model->mHitBoxContrller) {
        ASSERT_TRUE(group);
        EXPECT_EQ(group->mModelContrller.get(), model);
        EXPECT_FALSE(group->mIsUnlock) << group->gameObject().name();
        EXPECT_GE(group->mHitbox.size(), static_cast<size_t>(HitBoxContrller::cStandingCount));
        for (const Ref<HitBox>& block : group->mHitbox) {
            ASSERT_TRUE(block);
            ++groupsOf[block.get()];
            EXPECT_EQ(block->mHitBoxContrller.get(), group.get());
        }
    }
    std::set<const HitBox*> listed;
    for (const Ref<HitBox>& block : model->mHitbox) {
        ASSERT_TRUE(block);
        EXPECT_TRUE(listed.insert(block.get()).second) << "listed twice";
        // A listed block that no group holds is looked up as 0 and fails here, just as one held by
        // two groups does with 2.
        EXPECT_EQ(groupsOf[block.get()], 1) << block->gameObject().name() << " must be in exactly one group";
        // A kinematic body is not moved by gravity or contacts, which keeps the block in place
        // until it is released.
        EXPECT_TRUE(block->mRigidbody && block->mRigidbody->isKinematic());
        EXPECT_EQ(block->gameObject().layer, StructureBuilder::cBlockLayer);
    }
    // The opposite direction: a block held by a group but missing from the model's list would make
    // the map larger than the set, say 41 against 40.
    EXPECT_EQ(listed.size(), groupsOf.size());
}

TEST_P(LevelStructureTest, StandsInItsSettingAndTheFortStandsOutFromTheGround) {
    SceneManager::LoadSceneNow(LevelName(GetParam()));
    mSession->engine().Frame();
    ASSERT_NE(ModelContrller::mInstance, nullptr);
    // Only a reference into the builder's component, so it is valid just as long as this scene
    // stays loaded.
    const LevelDescription& level = ModelContrller::mInstance->GetComponent<StructureBuilder>()->mLevel;
    ASSERT_NE(Scenery::mInstance, nullptr);
    const SceneryLook& look = Scenery::mInstance->look();
    EXPECT_EQ(look.name, level.setting) << "a setting with a look";
    GameObject* ground = GameObject::Find("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_FALSE(ground->GetComponent<MeshRenderer>()->enabled()) << "the scenery draws the ground";
    EXPECT_NE(ground->GetComponent<BoxCollider>(), nullptr) << "blocks still land on it";
    float sum = 0.0f;
    for (const glm::vec4& colour : level.palette) {
        float distance = ColourDistance(glm::vec3(colour), look.ground);
        sum += distance;
        EXPECT_GE(distance, cLeastColourDistance) << fmt::format("palette colour ({:.2f}, {:.2f}, {:.2f}) on {}", colour.r, colour.g, colour.b, look.name);
    }
    // The mean is a stricter demand than the single limit: distances of 30, 35 and 45 each pass
    // 25, but their mean of about 36.7 fails.
    EXPECT_GE(sum / static_cast<float>(level.palette.size()), cLeastMeanColourDistance) << "the fort on " << look.name;
}

// Screen shares (x, y) of the lowest and highest corners of every block, from the main camera.
std::pair<glm::vec2, glm::vec2> FortOnScreen(ModelContrller& model, const Camera& camera) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    const glm::vec2 size = camera.pixelSize();
    for (const Ref<HitBox>& block : model.mHitbox) {
        Bounds b = block->GetComponent<BoxCollider>()->bounds();
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec3 p(corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y, corner & 4 ? b.max().z : b.min().z);
            glm::vec3 s = camera.WorldToScreenPoint(p);
            EXPECT_GT(s.z, camera.nearClipPlane) << block->gameObject().name() << " in front of the camera";
            lo = glm::min(lo, glm::vec2(s) / size);
            hi = glm::max(hi, glm::vec2(s) / size);
        }
    }
    return {lo, hi};
}

TEST_P(LevelStructureTest, TheWholeFortIsInViewAtTheStartInPortraitAndLandscape) {
    struct Case {
        const char* name;
        glm::ivec2 screen;
    };
    for (const Case& c : {Case{"portrait 540x960", {540, 960}}, Case{"landscape 1280x720", {1280, 720}}}) {
        Input::SetScreenSize(c.screen);
        SceneManager::LoadSceneNow(LevelName(GetParam()));
        mSession->engine().Frame();
        mSession->engine().Frame();
        ModelContrller* model = ModelContrller::mInstance;
        Camera* camera = Camera::main();
        ASSERT_NE(model, nullptr);
        ASSERT_NE(camera, nullptr);
        auto [lo, hi] = FortOnScreen(*model, *camera);
        const std::string where = fmt::format("{}: fort from ({:.2f}, {:.2f}) to ({:.2f}, {:.2f})", c.name, lo.x, lo.y, hi.x, hi.y);
        EXPECT_GE(lo.x, cFrameMargin) << where;
        EXPECT_GE(lo.y, cFrameMargin) << where;
        EXPECT_LE(hi.x, 1.0f - cFrameMargin) << where;
        EXPECT_LE(hi.y, 1.0f - cFrameMargin) << where;
        if (c.screen.x > c.screen.y) {
            EXPECT_GE(std::max(hi.x - lo.x, hi.y - lo.y), cLeastLandscapeShare) << where;
            EXPECT_GE(lo.y, cLandscapeTrayAndHintTop) << where;
        }
    }
    Input::SetScreenSize({540, 960});
}

// Range leaves out its end, hence the + 1 to include level 16. The lambda names each instance
// after its scene, so a failure shows the level.
INSTANTIATE_TEST_SUITE_P(Levels, LevelStructureTest, ::testing::Range(1, cLevelCount + 1),
                         [](const auto& named) { return LevelName(named.param); });

using LevelPlayTest = LevelSession;

// The reference bot of `breakfort levels report`: single balls at the lowest standing block.
TEST_P(LevelPlayTest, IsWonWithSingleBallsLeavesNothingHangingAndThrowsBlocks) {
    app::LevelTrial trial = app::LevelTrial::Play(LevelName(GetParam()));
    // Stores the trial's summary in the test report, so the figures can be read for passing levels
    // too.
    RecordProperty("report", trial.Line());
    EXPECT_TRUE(trial.won()) << trial.Line();
    EXPECT_LE(trial.shots, 10) << trial.Line();
    EXPECT_EQ(trial.floating, 0) << trial.Line();
    EXPECT_GE(trial.speed, cLeastThrowSpeed) << trial.Line();
    // A par below 1 would make the comparison below meaningless, as no level is won without a
    // shot.
    EXPECT_GE(trial.par, 1);
    // The par is what the bot needs, so the rising pars below make the shots rise too.
    EXPECT_NEAR(trial.shots, trial.par, 1) << trial.Line();
    // A won level still fails if anything was logged as an error on the way.
    EXPECT_EQ(Log::ErrorCount(), 0) << trial.Line();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlayTest, ::testing::Range(1, cLevelCount + 1),
                         [](const auto& named) { return LevelName(named.param); });

using LateLevelTest = LevelSession;

// From the fourth level on a level takes several shots even for a player who picks the one
// group whose release takes the most with it.
TEST_P(LateLevelTest, NoSingleShotAtAnyGroupWinsIt) {
    app::BestShot shot = app::BestShot::Find(LevelName(GetParam()));
    RecordProperty("report", shot.Line());
    EXPECT_GT(shot.tried, 0) << shot.Line();
    EXPECT_LT(shot.best, 1.0f) << shot.Line();
}

INSTANTIATE_TEST_SUITE_P(Levels, LateLevelTest, ::testing::Range(cFirstSeveralShotLevel, cLevelCount + 1),
                         [](const auto& named) { return LevelName(named.param); });

TEST(LevelCurveTest, ParRisesFromOneOrTwoWithoutADropToEightOrMoreAtTheEnd) {
    ContentFolder::Override(BF_SOURCE_DIR);
    std::vector<std::string> levels = app::LevelScenes();
    ASSERT_EQ(levels.size(), static_cast<size_t>(cLevelCount));
    std::vector<int> pars;
    for (const std::string& level : levels) {
        std::ifstream in(SceneFile::PathOfScene(level));
        nlohmann::json document = nlohmann::json::parse(in);
        for (const nlohmann::json& object : document.at("objects"))
            if (object.contains("components"))
                for (const nlohmann::json& c : object["components"])
                    if (c.value("type", "") == "StructureBuilder")
                        pars.push_back(LevelDescription::Parse(c.at("level")).par);
    }
    ASSERT_EQ(pars.size(), levels.size()) << "every level is described for the builder";
    EXPECT_LE(pars.front(), 2);
    for (size_t i = 1; i < pars.size(); ++i)
        EXPECT_GE(pars[i], pars[i - 1]) << levels[i];
    for (size_t i = pars.size() - 4; i < pars.size(); ++i)
        EXPECT_GE(pars[i], 6) << levels[i];
    EXPECT_GE(pars.back(), cLeastLastPar) << levels.back();
}

// Width and height from a PNG's header (the IHDR chunk: big-endian, at bytes 16 and 20).
glm::ivec2 PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    if (!in || head[1] != 'P' || head[2] != 'N' || head[3] != 'G')
        return glm::ivec2(0);
    auto word = [&head](size_t at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    return glm::ivec2(word(16), word(20));
}

// `breakfort levels sheet`: the starts four to a row, a fall as one row of four, each picture
// half the screen's size with its captions under it; a level that is not there is an error.
TEST_F(SandboxTest, LevelsSheetDrawsTheStartsAndTheFallsIntoOnePng) {
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        glm::ivec2 size;
    };
    const glm::ivec2 one(1120, 554); // 4 x (270 + 8) + 8 wide, 480 + 58 + 2 x 8 high
    for (const Case& c : {Case{"a start", {"--level", "Level_04"}, one}, Case{"a fall", {"--level", "Level_01", "--fall"}, one}}) {
        const std::filesystem::path file = mFolder / "sheet.png";
        std::filesystem::remove(file);
        std::vector<std::string> args{"sheet", file.string(), "--content-dir", BF_SOURCE_DIR, "--data-dir", (mFolder / "data").string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(app::RunLevelsReport(args), 0) << c.name;
        EXPECT_EQ(PngSize(file), c.size) << c.name;
    }
    EXPECT_EQ(app::RunLevelsReport({"sheet", (mFolder / "none.png").string(), "--content-dir", BF_SOURCE_DIR, "--level", "Level_99"}), 1);
    EXPECT_FALSE(std::filesystem::exists(mFolder / "none.png"));
}

} // namespace
} // namespace bf::test
