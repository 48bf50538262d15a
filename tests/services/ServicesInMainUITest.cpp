/*
 * Plays the game from start-up through a lost first level and its rescue video, with the service
 * managers attached to the main UI scene. SetUp builds a private copy of the scenes and
 * configuration, points the content folder at it and registers the component types the scenes are
 * built from. The test then alternates engine frames with waits on the ad network until a state is
 * reached. It judges the run by the managers' fields, the saved account values and the recorded
 * attribution events.
 */
#include "services/GameSounds.h"
#include "services/ServicesFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/InputSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/EngineTypes.h"
#include "engine/scene/SceneFile.h"
#include "flow/FlowTypes.h"
#include "flow/MainUI.h"
#include "services/HouseAdOverlay.h"
#include "ui/FailPanel.h"
#include "engine/ui/Button.h"
#include "services/EventLines.h"
#include "services/HouseAdNetwork.h"
#include "services/ServicesTypes.h"
#include "services/VibrateManager.h"
#include "shooting/ShootingTypes.h"
#include "structure/StructureTypes.h"
#include "ui/CannonTypes.h"
#include "ui/GameSprites.h"
#include "ui/UiTypes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

using namespace bf;

namespace {

/// The game's own scenes with the services template added to the main UI, as the shipped
/// main UI scene is meant to carry it.
class ServicesInMainUITest : public test::ServicesFixture {
protected:
    // The engine must exist first, because the input and tween systems are installed into it. The
    // scene copy must be complete before the content folder is switched, and the types registered
    // before any scene is built from them.
    void SetUp() override {
        ServicesFixture::SetUp();
        // The copy sits beside the sandbox folder under its own name. Removing it first clears
        // what an aborted run may have left, since TearDown would not have run then.
        mContent = mFolder.string() + "-content";
        std::filesystem::remove_all(mContent);
        std::filesystem::create_directories(mContent);
        // Copying lets the test rewrite MainUI.json without touching the source tree.
        std::filesystem::copy(std::filesystem::path(BF_SOURCE_DIR) / "scenes", mContent / "scenes", std::filesystem::copy_options::recursive);
        std::filesystem::copy(std::filesystem::path(BF_SOURCE_DIR) / "config", mContent / "config", std::filesystem::copy_options::recursive);
        std::filesystem::path mainUi = mContent / "scenes" / "MainUI.json";
        nlohmann::ordered_json scene = nlohmann::ordered_json::parse(std::ifstream(mainUi));
        // A scene that already includes the template is left alone, so the services are not put
        // into it twice.
        bool included = false;
        for (const auto& entry : scene["include"])
            included = included || entry == "templates/services.json";
        if (!included) {
            scene["include"].push_back("templates/services.json");
            scene["objects"].push_back({{"prefab", "Services"}});
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // any scene load reads it.
        std::ofstream(mainUi) << scene.dump(1);
        ContentFolder::Override(mContent);
        // Scene files parsed before the override would otherwise still be served from the cache.
        SceneFile::ClearCache();
        InputSystem::Install(*mEngine);
        TweenSystem::Install(*mEngine);
        RegisterEngineTypes();
        RegisterShootingTypes();
        RegisterStructureTypes();
        RegisterFlowTypes();
        RegisterUiTypes();
        RegisterCannonTypes();
        RegisterServicesTypes();
        GameSprites::Register();
        GameSounds::Register();
        SceneFile::InstallSceneSource();
        for (int i = 1; i <= 16; ++i) {
            // Single digits are padded: 9 gives "Level_09", 10 gives "Level_10". The builder
            // captures the name by value because it runs long after this loop variable is gone.
            std::string name = (i < 10 ? "Level_0" : "Level_") + std::to_string(i);
            SceneManager::RegisterBuilder(name, [name](Scene& target) { SceneFile::Load(SceneFile::PathOfScene(name))->Build(target); });
        }
    }
    // Tweens are killed while the engine still exists. The copied content is deleted last, once
    // the engine and the cached scenes are gone.
    void TearDown() override {
        Tween::KillAll();
        ServicesFixture::TearDown();
        SceneFile::ClearCache();
        std::filesystem::remove_all(mContent);
    }
    std::filesystem::path mContent;
};

TEST_F(ServicesInMainUITest, StartUpReachesTheFirstLevelWithEveryServiceRunning) {
    HouseAdSettings settings;
    settings.latencySeconds = 0.0f;
    // The test and the factory share one network, so the test can wait on and inspect the same
    // object the ad manager uses. The factory has to be set before the scene load creates that
    // manager.
    auto network = std::make_shared<HouseAdNetwork>(settings);
    AdManager::SetNetworkFactory([network] { return network; });
    EXPECT_NO_THROW(SceneFile::Validate(SceneFile::PathOfScene("MainUI")));
    SceneManager::LoadSceneNow("StartUp");
    // The loop ends early once the first level is current and the banner is up. If 300 frames are
    // not enough it simply runs out, and the checks below report what is missing.
    for (int frame = 0; frame < 300; ++frame) {
        mEngine->Frame();
        network->WaitIdle();
        if (MainUI::mInstance != nullptr && MainUI::mInstance->mCurrentStageName == "Level_01" && AdManager::mInstance != nullptr &&
            AdManager::mInstance->HaveBanner())
            break;
    }
    // The pointer checks are fatal because the lines after them dereference the managers.
    ASSERT_NE(MainUI::mInstance, nullptr) << LogText();
    EXPECT_EQ(MainUI::mInstance->mCurrentStageName, "Level_01") << LogText();
    ASSERT_NE(AudioManager::mInstance, nullptr);
    ASSERT_NE(VibrateManager::mInstance, nullptr);
    ASSERT_NE(AdManager::mInstance, nullptr);
    EXPECT_TRUE(AdManager::mInstance->mIsInit);
    EXPECT_TRUE(AdManager::mInstance->HaveBanner()) << "the battle rig asks for the banner";
    EXPECT_TRUE(AdManager::mInstance->HaveRewardVideo());
    EXPECT_TRUE(std::filesystem::exists(DataManager::SaveFolder() / "Audio.dat"));
    EXPECT_EQ(Value("Account.REGISTER"), "1");
    EXPECT_FALSE(Log::Contains("error")) << LogText();

    // Lose, take the rescue video, watch it to the end and close it: the level is skipped.
    FailPanel& fail = *MainUI::mInstance->mFailPanel;
    fail.ShowPanel();
    fail.ClickAdsBtn_Aircaft();
    HouseAdOverlay* overlay = GameObject::Find("HouseAds")->GetComponent<HouseAdOverlay>();
    // The close button becomes active only after the video has played, so its appearance marks the
    // end of the ad. The cap of 400 frames keeps a stuck video from hanging the test.
    for (int frame = 0; frame < 400 && !overlay->closeButton()->activeInHierarchy(); ++frame) {
        mEngine->Frame();
        network->WaitIdle();
    }
    ASSERT_TRUE(overlay->closeButton()->activeInHierarchy());
    overlay->closeButton()->GetComponent<Button>()->Click();
    for (int frame = 0; frame < 120 && MainUI::mInstance->mCurrentStageName != "Level_02"; ++frame) {
        mEngine->Frame();
        network->WaitIdle();
    }
    EXPECT_EQ(MainUI::mInstance->mCurrentStageName, "Level_02") << LogText();
    EXPECT_EQ(Value("Account.Level"), "2");
    std::vector<std::string> names;
    for (const auto& event : EventLines::Read("attribution"))
        names.push_back(event["name"]);
    // The trailing spaces belong to the event names, as the comparison is exact. std::search also
    // needs the six events next to each other in this order, so an extra event among them fails
    // the test.
    std::vector<std::string> rescue = {"Fail", "VideoAdClick ", "VideoAdShow ", "tolv_ad_reward ", "VideoAdPlay ", "VideoAdClose "};
    auto at = std::search(names.begin(), names.end(), rescue.begin(), rescue.end());
    EXPECT_NE(at, names.end()) << testing::PrintToString(names);
    // The search starts at the rescue sequence, so a "Victory" recorded before the video does not
    // count.
    EXPECT_NE(std::find(at, names.end(), "Victory"), names.end()) << testing::PrintToString(names);
    // The music came back with the close; the level change may offer an interstitial, which silences it again.
    bool interstitial = network->view().showing == HouseAdNetwork::Showing::Interstitial;
    EXPECT_EQ(AudioManager::mInstance->mBGMAudio->volume, interstitial ? 0.0f : 1.0f);
    // The event log has to agree with the network's view: one "WebAdShow" if an interstitial is
    // up, otherwise none.
    EXPECT_EQ(std::count(names.begin(), names.end(), "WebAdShow"), interstitial ? 1 : 0);
}

} // namespace
