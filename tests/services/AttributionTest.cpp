/*
 * Checks how game events travel from the two tracking components to the attribution and social
 * event files, and which extra parameters they pick up on the way. A test builds a component with
 * an ID asset, runs frames so that it can start, sends events and reads the files back.
 * AttributionManager splits an addition into pairs and writes to both sinks, while
 * AttributionStarter sends the addition whole and to attribution alone. Start count, account and
 * play time come from preferences, saved data and the engine clock, so tests set these up before
 * they send.
 */
#include "services/ServicesFixture.h"

#include "engine/core/Time.h"
#include "services/AttributionManager.h"
#include "services/AttributionStarter.h"
#include "services/EventLines.h"
#include "services/LocalAttributionSdk.h"
#include "services/LocalSocialSdk.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

using namespace bf;

namespace {

// Flattens the parameters to text: strings are taken as they are, since dump() would put quotes
// around them, and other values become their JSON form. The sorted map makes comparisons
// independent of the order in the file.
std::map<std::string, std::string> Params(const nlohmann::ordered_json& event) {
    std::map<std::string, std::string> params;
    for (const auto& [key, value] : event["params"].items())
        params[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return params;
}

// Reads the raw bytes. A file that cannot be opened gives an empty string, not an error.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AttributionTest : public test::ServicesFixture {
protected:
    // The default key is distinctive text that can be searched for in logs and files. A key of
    // blanks stands for a game without attribution.
    std::shared_ptr<IDAsset> Asset(const std::string& key = "attribution-secret-42") {
        auto asset = std::make_shared<IDAsset>();
        asset->mVersion = "1.2.3";
        asset->mAttributionKey = key;
        asset->mAndroidID = "com.breakfort.game";
        return asset;
    }
    AttributionManager* BuildManager() {
        BuildManagers();
        mEngine->BeginBuild();
        auto* manager = GameObject::Create("Tracking")->AddComponent<AttributionManager>();
        manager->mIDAsset = Asset();
        mEngine->EndBuild();
        return manager;
    }
    /// Runs frames until the engine's clock reads at least `seconds`.
    void RunUntil(float seconds) {
        // Steps of 0.1 s keep long waits cheap, about 1260 frames for 125.9 s. The clock can end
        // up to one step beyond the target, so callers must allow for that.
        mEngine->SetHeadlessDelta(0.1f);
        while (Time::time() < seconds)
            mEngine->Frame();
    }
};

// A value ends at the next colon, so "time:12:30:05" keeps only 12. A piece without a colon
// becomes a name with an empty value, and an empty addition gives no pairs.
TEST(AttributionAdditionTest, PairsSplitAtCommasAndTheFirstColon) {
    struct Case {
        const char* addition;
        std::vector<std::pair<std::string, std::string>> pairs;
    };
    for (const Case& c : std::vector<Case>{
             {"level:7,where:skip", {{"level", "7"}, {"where", "skip"}}},
             {"InType:null", {{"InType", "null"}}},
             {"time:12:30:05", {{"time", "12"}}},
             {"level:5,bulletcount:10802", {{"level", "5"}, {"bulletcount", "10802"}}},
             {"", {}},
             {"lonely,level:2", {{"lonely", ""}, {"level", "2"}}},
         }) {
        EventParameters map = AttributionManager::ParseAddition(c.addition);
        // Copied to a vector to compare the order too: "lonely" must stay ahead of "level", which
        // a sorted map would turn round.
        std::vector<std::pair<std::string, std::string>> pairs(map.begin(), map.end());
        EXPECT_EQ(pairs, c.pairs) << c.addition;
    }
}

TEST_F(AttributionTest, EventCarriesItsPairsVersionAccountAndPlayTimeToBothSinks) {
    // Set before the manager is built, because it takes the start count over at start-up. It stays
    // 3 and is not counted up.
    Preferences::SetInt("StartUp", 3);
    AttributionManager* manager = BuildManager();
    RunUntil(125.9f);
    // Guards the expected "3,125": the play time is the start count, a comma and the whole
    // seconds, so any clock reading from 125 up to just under 126 gives the same text.
    ASSERT_LT(Time::time(), 126.0f);
    const std::string account = Value("Account.ID");
    EXPECT_EQ(manager->deviceUDID, account);
    EXPECT_EQ(manager->mStartUpCount, "3");

    manager->Tracking_RichEvent("VideoAdClick ", "level:7,where:skip");

    auto events = EventLines::Read("attribution");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "VideoAdClick "); // the trailing blank is part of the name
    std::map<std::string, std::string> expected = {
        {"level", "7"}, {"where", "skip"}, {"Verion", "1.2.3"}, {"DeviceID", account}, {"TotalGameTime", "3,125"}};
    EXPECT_EQ(Params(events[0]), expected);
    EXPECT_TRUE(events[0]["time"].is_string());

    auto social = EventLines::Read("social");
    ASSERT_EQ(social.size(), 1u);
    EXPECT_EQ(social[0]["name"], "VideoAdClick ");
    // The social sink gets the parameters as one nested object under the description key and not
    // side by side as in the attribution file.
    EXPECT_EQ(social[0]["params"][SocialSdk::cDescription]["TotalGameTime"], "3,125");
    EXPECT_TRUE(Log::Contains("打点： \ntrack_string    VideoAdClick \naddition   level:7,where:skip"));
}

TEST_F(AttributionTest, SdkKeyNeverReachesTheLogOrTheEventFiles) {
    AttributionManager* manager = BuildManager();
    mEngine->Frame();
    manager->Tracking_RichEvent("WebAdShow", "InType:null");
    EXPECT_FALSE(Log::Contains("attribution-secret-42")) << LogText();
    EXPECT_EQ(FileText(EventLines::FileOf("attribution")).find("attribution-secret-42"), std::string::npos);
    // Shows that the key did reach the SDK; otherwise its absence from log and file would prove
    // nothing. The cast to a reference throws if another SDK is installed.
    auto& sdk = dynamic_cast<LocalAttributionSdk&>(AttributionSdk::Instance());
    EXPECT_TRUE(sdk.hasKey());
    EXPECT_EQ(sdk.appId(), "com.breakfort.game");
}

TEST_F(AttributionTest, FirstStartMarksTheAccountOnce) {
    BuildManager();
    mEngine->Frame();
    EXPECT_EQ(Value("Account.REGISTER"), "1");
    Restart(); // the mark was saved with the account
    // No attribution manager is added after the restart, so this reads the stored mark.
    EXPECT_EQ(Value("Account.REGISTER"), "1");
}

TEST_F(AttributionTest, SocialEventWaitsForTheSocialServiceToStart) {
    AttributionManager* manager = BuildManager();
    mEngine->Frame();
    // Swapped in after the first frame, so the manager's start-up has already passed and nothing
    // initialises this instance. The event must still reach the attribution file.
    SocialSdk::SetInstance(std::make_shared<LocalSocialSdk>()); // never initialised
    manager->Tracking_RichEvent("Fail", "level:3,complete:0.40");
    EXPECT_EQ(EventLines::Read("attribution").size(), 1u);
    EXPECT_TRUE(EventLines::Read("social").empty());
}

TEST_F(AttributionTest, EventsInTheOrderTheyAreSent) {
    AttributionManager* manager = BuildManager();
    mEngine->Frame();
    const std::vector<std::string> names = {"VideoAdClick ", "VideoAdShow ", "tolv_ad_reward ", "VideoAdPlay ", "VideoAdClose "};
    // Names with a trailing blank must come back unchanged. Comparing whole vectors also catches a
    // lost or doubled event.
    for (const std::string& name : names)
        manager->Tracking_RichEvent(name, name == "tolv_ad_reward " ? "RwType:Null" : "level:4,where:skip");
    std::vector<std::string> seen;
    for (const auto& event : EventLines::Read("attribution"))
        seen.push_back(event["name"]);
    EXPECT_EQ(seen, names);
}

// The blank key switches attribution off, yet the social service must still start. The start count
// is set once, ahead of the loop, and has to survive the restart between the two passes.
TEST_F(AttributionTest, StarterIsOffWithoutAKeyAndSendsTheWholeAdditionOtherwise) {
    Preferences::SetInt("StartUp", 2);
    for (std::string key : {"  ", "starter-key"}) {
        SCOPED_TRACE(key);
        BuildManagers();
        mEngine->BeginBuild();
        auto* starter = GameObject::Create("Starter")->AddComponent<AttributionStarter>();
        starter->mIDAsset = Asset(key);
        mEngine->EndBuild();
        RunUntil(1.5f);
        starter->Tracking_RichEvent("Victory", "level:1,bulletcount:10800");
        auto events = EventLines::Read("attribution");
        EXPECT_TRUE(SocialSdk::Instance().IsInitialized());
        if (key == "  ") {
            EXPECT_FALSE(starter->mIsAttributionOn);
            EXPECT_TRUE(events.empty());
        } else {
            ASSERT_EQ(events.size(), 1u);
            std::map<std::string, std::string> params = Params(events[0]);
            // The pairs stay together in one parameter. The starter also uses its own lower-case
            // parameter names, so they differ from those the manager sends.
            EXPECT_EQ(params["addition"], "level:1,bulletcount:10800");
            EXPECT_EQ(params["verion"], "1.2.3");
            EXPECT_EQ(params["uid"], Value("Account.ID"));
            // Only the beginning is compared: start count 2, a comma and a time of one second and
            // a fraction. The starter keeps the decimals that the manager cuts off, and these
            // depend on the exact frame.
            EXPECT_EQ(params["gametime"].substr(0, 4), "2,1.");
            EXPECT_EQ(params["level"], Value("Account.Level"));
            EXPECT_TRUE(EventLines::Read("social").empty());
        }
        Restart();
    }
}

TEST_F(AttributionTest, BackKeySendsTheTaskBackOncePerBehaviour) {
    BuildManager();
    GameObject::Create("Starter")->AddComponent<AttributionStarter>()->mIDAsset = Asset();
    mEngine->Frame();
    // Cleared after the start-up frame so that only lines caused by the key press are counted.
    Log::ClearHistory();
    Input::PressKey(Key::Escape);
    mEngine->Frame();
    auto lines = Log::History();
    // Manager and starter each react to the same key press, so two lines are right and one would
    // mean that a component had missed it.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("back key") != std::string::npos; }), 2);
}

} // namespace
