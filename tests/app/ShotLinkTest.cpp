// Shot links: a level's replay code, made by --share or the victory card's SHARE, plays the
// level again to the same outcome line; damaged and foreign codes are refused.
#include "CaseName.h"
#include "GameRun.h"
#include "TestSandbox.h"
#include "app/App.h"
#include "app/ReplayCode.h"
#include "app/ShotLink.h"
#include "engine/core/Base64Url.h"
#include "engine/core/Crc32.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "flow/MainUI.h"
#include "structure/FortCode.h"
#include "ui/WinPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace bf::test {
namespace {

using app::ReplayCode;

std::string Scene(const char* name) { return std::string(BF_SOURCE_DIR) + "/scenes/" + name + ".json"; }

// The lines of a log that start with `prefix` (after the time), without the time.
std::vector<std::string> LogLines(const std::filesystem::path& log, const std::string& prefix) {
    std::ifstream in(log);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);)
        if (size_t at = line.find(prefix); at != std::string::npos)
            found.push_back(line.substr(at));
    return found;
}

std::string CodeOf(const std::string& line) { return line.substr(std::string("replay code: ").size()); }

// ---- the code itself ----

ReplayCode Sample() {
    ReplayCode code;
    code.gameVersion = ReplayCode::ThisGameVersion();
    code.level = "Level_03";
    code.seed = 4000000000u;
    code.screenWidth = 780;
    code.screenHeight = 1688;
    code.stepPhase = 1.0 / 60.0 + 1.0 / 60.0 - 0.02; // as a clock leaves it, not a round number
    code.frames = 900;
    using E = ScriptedEvent;
    // Every kind of event, and positions that repeat, step by quarters and take their own bits.
    code.events = {{31, E::Down({270.25f, 431.0f})},
                   {33, E::Move({270.25f, 446.0f})},
                   {35, E::Move({270.25f, 461.0f})},
                   {37, E::Up({270.25f, 461.0f})},
                   {37, E::Down({123.456789f, -0.0f})},
                   {40, E::KeyTap(Key::Num2)},
                   {41, E::KeyPress(Key::Space)},
                   {44, E::KeyRelease(Key::Space)},
                   {50, E::Finger(E::Type::FingerDown, 1, {10.0f, 20.0f})},
                   {51, E::Finger(E::Type::FingerMove, 1, {10.5f, 1e-7f})},
                   {52, E::Finger(E::Type::FingerUp, 1, {10.5f, 1e-7f})},
                   {60, E::Pad(PadButton::RightShoulder, true)},
                   {61, E::Pad(PadButton::RightShoulder, false)},
                   {70, E::Axis(PadAxis::LeftY, -0.73f)},
                   {900, E::Up({539.99f, 0.0f})}};
    return code;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ReplayCodeForm, EveryEventComesBackBitForBit) {
    ReplayCode code = Sample();
    std::string text = code.Encode();
    EXPECT_TRUE(Base64Url::IsAlphabet(text)) << text;
    ReplayCode back = ReplayCode::Decode(text);
    EXPECT_EQ(back.gameVersion, code.gameVersion);
    EXPECT_EQ(back.level, "Level_03");
    EXPECT_EQ(back.seed, code.seed);
    EXPECT_EQ(back.screenWidth, 780);
    EXPECT_EQ(back.screenHeight, 1688);
    EXPECT_EQ(back.stepPhase, code.stepPhase);
    EXPECT_EQ(back.frames, 900);
    ASSERT_EQ(back.events.size(), code.events.size());
    for (size_t i = 0; i < code.events.size(); ++i) {
        const ScriptedEvent& a = code.events[i].event;
        const ScriptedEvent& b = back.events[i].event;
        SCOPED_TRACE(ScriptedInput::FormatLine(code.events[i].frame, a));
        EXPECT_EQ(back.events[i].frame, code.events[i].frame);
        EXPECT_EQ(ScriptedInput::FormatLine(0, b), ScriptedInput::FormatLine(0, a));
        EXPECT_TRUE(SameBits(a.position.x, b.position.x) && SameBits(a.position.y, b.position.y));
        EXPECT_TRUE(SameBits(a.value, b.value));
    }
}

TEST(ReplayCodeForm, FortsAndDaysComeBack) {
    ReplayCode code = Sample();
    code.levelKind = ReplayCode::LevelKind::Fort;
    code.level = FortCode::Encode(FortCode::DescriptionOfFile(Scene("Level_05")));
    EXPECT_EQ(ReplayCode::Decode(code.Encode()).level, code.level);
    code.levelKind = ReplayCode::LevelKind::Daily;
    code.level = "2027-01-03";
    EXPECT_EQ(ReplayCode::Decode(code.Encode()).level, "2027-01-03");
}

// The form's parts up to the level's length, as this game writes them: `With` adds what follows.
struct Head {
    int frames = 10;
    uint8_t kind = 0;
    int level = 1;
    int width = 540;
    double phase = 0.0;
    std::string version = ReplayCode::ThisGameVersion();

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes{0xb7, ReplayCode::cFormat};
        auto varint = [&](uint64_t value) {
            for (; value >= 0x80; value >>= 7)
                bytes.push_back(static_cast<uint8_t>(value | 0x80));
            bytes.push_back(static_cast<uint8_t>(value));
        };
        varint(version.size());
        bytes.insert(bytes.end(), version.begin(), version.end());
        bytes.push_back(kind);
        varint(static_cast<uint64_t>(level));
        varint(5); // seed
        varint(static_cast<uint64_t>(width));
        varint(960);
        uint64_t phaseBits = 0;
        std::memcpy(&phaseBits, &phase, sizeof phaseBits);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8_t>(phaseBits >> (8 * i)));
        varint(static_cast<uint64_t>(frames));
        return bytes;
    }
};

std::vector<uint8_t> With(const Head& head, std::initializer_list<uint8_t> more) {
    std::vector<uint8_t> bytes = head.Bytes();
    bytes.insert(bytes.end(), more);
    return bytes;
}

// The text of a body with its own good checksum: damage that the checksum cannot see.
std::string Sealed(std::vector<uint8_t> bytes) {
    uint32_t crc = Crc32(bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    return Base64Url::Encode(bytes);
}

struct Refusal {
    const char* name;
    std::string code;
    const char* says;
};

std::vector<Refusal> Refusals() {
    std::string good = Sample().Encode();
    ReplayCode foreign = Sample();
    foreign.gameVersion = "0.0.9";
    std::string flipped = good;
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
    return {
        {"another version", foreign.Encode(), "the replay code comes from another version of the game (0.0.9, this is "},
        {"another form", Sealed({0xb7, ReplayCode::cFormat + 1, 0}), "another version of the game"},
        {"empty", "", "the replay code is empty"},
        {"too long", std::string(ReplayCode::cMaxLength + 1, 'A'), "the replay code is too long (16385 letters, at most 16384)"},
        {"bad letter", good.substr(0, 10) + "*" + good.substr(11), "it holds a character no code has"},
        {"padding", good + "==", "it holds a character no code has"},
        {"impossible length", good.substr(0, good.size() - (good.size() + 3) % 4), "its length is wrong"},
        {"truncated", good.substr(0, good.size() - 4), "checksum does not match"},
        {"flipped letter", flipped, "checksum does not match"},
        {"a fort code", FortCode::Encode(FortCode::DescriptionOfFile(Scene("Level_05"))), "this is no replay code"},
        {"no such kind of level", Sealed(With(Head{.kind = 7}, {0})), "a kind of level this game has not"},
        {"level 0", Sealed(With(Head{.level = 0}, {0})), "a level number out of range"},
        {"level 100", Sealed(With(Head{.level = 100}, {0})), "a level number out of range"},
        {"screen too small", Sealed(With(Head{.width = 0}, {0})), "a screen smaller than any"},
        {"screen too large", Sealed(With(Head{.width = 100000}, {0})), "a screen larger than any"},
        {"step phase beyond a step", Sealed(With(Head{.phase = 1.0}, {0})), "a step phase out of range"},
        {"step phase not a number", Sealed(With(Head{.phase = std::nan("")}, {0})), "a step phase out of range"},
        {"event after the end", Sealed(With(Head{}, {1, 0x01, 11, 0, 0, 0, 0, 0, 0, 0, 0})), "an event after the level's end"},
        {"more events than bytes", Sealed(With(Head{}, {0xe8, 0x07, 0x03, 0})), "more events than the code holds"},
        {"unknown event", Sealed(With(Head{}, {1, 0x0e, 0})), "an event of a kind this game has not"},
        {"unknown key", Sealed(With(Head{}, {1, 0x03, 0, 99})), "a key this game has not"},
        {"axis beyond one", Sealed(With(Head{}, {1, 0x0b, 0, 0, 0, 0, 0x00, 0x40})), "an axis value out of range"},
        {"position not a number", Sealed(With(Head{}, {1, 0x00, 0, 0, 0, 0xc0, 0x7f, 0, 0, 0, 0})), "a position off any screen"},
        {"bytes after the end", Sealed(With(Head{}, {0, 0})), "bytes after its end"},
        {"cut inside an event", Sealed(With(Head{}, {1, 0x00, 0, 0, 0})), "it ends too soon"},
    };
}

class RefusedCode : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedCode, IsRefusedSayingWhy) {
    const Refusal& c = GetParam();
    try {
        ReplayCode::Decode(c.code);
        FAIL() << "accepted";
    } catch (const app::ReplayCodeError& e) {
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, RefusedCode, ::testing::ValuesIn(Refusals()),
                         [](const auto& test) { return CaseName(test.param.name); });

// ---- the game ----

class ShotLinks : public SandboxTest {
protected:
    std::string Folder(const char* name) const { return "'" + (mFolder / name).string() + "'"; }
    std::string Content() const { return std::string(" --content-dir '") + BF_SOURCE_DIR + "'"; }
};

struct Played {
    const char* name;
    std::string level; // options that pick the level
};

class LinkRoundTrip : public ShotLinks, public ::testing::WithParamInterface<Played> {};

// The bot plays a level through the real input path with --share; the code then plays it again
// offscreen, and the outcome lines are the same to the checksum.
TEST_P(LinkRoundTrip, TheReplayEndsWithTheOriginalsOutcomeLine) {
    auto [out, status] = RunGame("--headless --autoplay --levels 1 --seed 5 --share " + GetParam().level + " --data-dir " +
                             Folder("played") + Content());
    ASSERT_EQ(status, 0) << out;
    std::vector<std::string> outcomes = LogLines(mFolder / "played/log.txt", "outcome: ");
    std::vector<std::string> codes = LogLines(mFolder / "played/log.txt", "replay code: ");
    ASSERT_EQ(outcomes.size(), 1u) << out;
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_TRUE(std::regex_match(codes[0], std::regex("replay code: [A-Za-z0-9_-]+")));

    auto [replayed, replayStatus] = RunGame("--offscreen --replay " + CodeOf(codes[0]) + " --data-dir " + Folder("replayed") + Content());
    ASSERT_EQ(replayStatus, 0) << replayed;
    EXPECT_EQ(LogLines(mFolder / "replayed/log.txt", "outcome: "), outcomes);
}

INSTANTIATE_TEST_SUITE_P(Levels, LinkRoundTrip,
                         ::testing::Values(Played{"first level", ""},
                                           Played{"fort code", "--fort " + FortCode::Encode(FortCode::DescriptionOfFile(Scene("Level_05")))}),
                         [](const auto& test) { return CaseName(test.param.name); });

// A level reached after another loads later in its world's life than the same level played
// first; its code plays it again all the same, to the checksum.
TEST_F(ShotLinks, ALevelPlayedAfterAnotherReplaysAsPlayed) {
    auto [out, status] = RunGame("--headless --autoplay --levels 2 --seed 5 --share --data-dir " + Folder("played") + Content());
    ASSERT_EQ(status, 0) << out;
    std::vector<std::string> outcomes = LogLines(mFolder / "played/log.txt", "outcome: ");
    std::vector<std::string> codes = LogLines(mFolder / "played/log.txt", "replay code: ");
    ASSERT_EQ(outcomes.size(), 2u) << out;
    ASSERT_EQ(codes.size(), 2u);

    auto [replayed, replayStatus] = RunGame("--headless --replay " + CodeOf(codes[1]) + " --data-dir " + Folder("replayed") + Content());
    ASSERT_EQ(replayStatus, 0) << replayed;
    EXPECT_EQ(LogLines(mFolder / "replayed/log.txt", "outcome: "), std::vector<std::string>{outcomes[1]});
}

TEST_F(ShotLinks, AReplayLeavesThePlayersSavesAlone) {
    auto [out, status] = RunGame("--headless --autoplay --levels 1 --seed 5 --share --data-dir " + Folder("played") + Content());
    ASSERT_EQ(status, 0) << out;
    std::vector<std::string> codes = LogLines(mFolder / "played/log.txt", "replay code: ");
    ASSERT_EQ(codes.size(), 1u);
    // No --data-dir: the player's own folder (here under XDG_DATA_HOME) gets nothing.
    std::filesystem::create_directories(mFolder / "home");
    auto [replayed, replayStatus] = RunGame("--headless --replay " + CodeOf(codes[0]) + Content(), "XDG_DATA_HOME=" + Folder("home"));
    EXPECT_EQ(replayStatus, 0) << replayed;
    EXPECT_TRUE(std::filesystem::is_empty(mFolder / "home")) << "the replay wrote into the player's data folder";
}

TEST_F(ShotLinks, ACommandLineCodeThatIsRefusedStopsTheGame) {
    ReplayCode foreign = Sample();
    foreign.gameVersion = "9.9.9";
    auto [out, status] = RunGame("--headless --replay " + foreign.Encode() + " --data-dir " + Folder("data"));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out, "breakfort: --replay: the replay code comes from another version of the game (9.9.9, this is " +
                       ReplayCode::ThisGameVersion() + ")\n");
    std::string good = Sample().Encode();
    auto [damaged, damagedStatus] = RunGame("--headless --replay " + good.substr(0, good.size() - 4) + " --data-dir " + Folder("data"));
    EXPECT_EQ(damagedStatus, 2);
    EXPECT_EQ(damaged, "breakfort: --replay: the replay code is damaged or cut short (its checksum does not match)\n");
    ReplayCode elsewhere = Sample();
    elsewhere.level = "Level_42";
    auto [unknown, unknownStatus] = RunGame("--headless --replay " + elsewhere.Encode() + " --data-dir " + Folder("data") + Content());
    EXPECT_EQ(unknownStatus, 2);
    EXPECT_EQ(unknown, "breakfort: --replay: the replay code names a level this game has not (Level_42)\n");
}

TEST_F(ShotLinks, CodesKeptInTheDataFolderAreBounded) {
    for (int i = 0; i < 4; ++i)
        app::ShotLink::Keep(mFolder, "code" + std::to_string(i), 3);
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder / "shared")) {
        std::ifstream in(entry.path());
        std::string line;
        std::getline(in, line);
        kept.push_back(line);
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"replay code: code1", "replay code: code2", "replay code: code3"}));
}

// SHARE on the victory card, tapped through the input path: the code goes into shared/ and
// plays the level to the outcome it had at the tap (the run is ended right there, so that its
// own outcome line is the one of that frame).
TEST_F(ShotLinks, TheVictoryCardsShareKeepsACodeThatReplays) {
    std::string code;
    std::vector<std::string> outcomes;
    {
        app::Options options;
        options.headless = true;
        options.seed = 5;
        options.autoplayLevels = 1;
        app::Session session(options);
        session.Start();
        bool tapped = false;
        for (int frame = 0; frame < 2000 && !std::filesystem::exists(mFolder / "shared") && session.Step(); ++frame) {
            WinPanel* win = MainUI::mInstance != nullptr ? MainUI::mInstance->mWinPanel.get() : nullptr;
            if (tapped || win == nullptr || !win->cardShown())
                continue;
            GameObject* share = GameObject::Find("MainUI/WinPanel/Card/ReplayRow/Share");
            ASSERT_NE(share, nullptr) << "no SHARE on the victory card";
            auto corners = share->GetComponent<RectTransform>()->GetWorldCorners();
            glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
            ScriptedInput::Add(Time::frameCount() + 1, ScriptedEvent::Down(centre));
            ScriptedInput::Add(Time::frameCount() + 3, ScriptedEvent::Up(centre));
            tapped = true;
        }
        ASSERT_TRUE(tapped) << "the victory card never came";
        session.Finish();
        ASSERT_TRUE(std::filesystem::is_directory(mFolder / "shared"));
        for (const auto& entry : std::filesystem::directory_iterator(mFolder / "shared")) {
            std::ifstream in(entry.path());
            std::string line;
            std::getline(in, line);
            code = CodeOf(line);
        }
        outcomes = LogLines(mFolder / "log.txt", "outcome: ");
    }
    ASSERT_FALSE(code.empty());
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_NO_THROW(ReplayCode::Decode(code));
    auto [replayed, status] = RunGame("--headless --replay " + code + " --data-dir " + Folder("replayed") + Content());
    ASSERT_EQ(status, 0) << replayed;
    EXPECT_EQ(LogLines(mFolder / "replayed/log.txt", "outcome: "), outcomes);
}

} // namespace
} // namespace bf::test
