/*
 * Checks the services template on its own, without the main UI scene around it. One test only
 * validates the file. The other instantiates the template beside the data and configuration
 * managers, lets the ad network settle over a few frames, inspects the managers that came up and
 * then clicks the hidden button until the network's debugger opens.
 */
#include "services/GameSounds.h"
#include "services/ServicesFixture.h"

#include "engine/platform/ContentFolder.h"
#include "engine/EngineTypes.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "services/ADTest.h"
#include "services/AttributionManager.h"
#include "services/HouseAdNetwork.h"
#include "services/ServicesTypes.h"
#include "services/VibrateManager.h"
#include "ui/GameSprites.h"
#include "ui/UiTypes.h"

using namespace bf;

namespace {

class ServicesTemplateTest : public test::ServicesFixture {
protected:
    // The engine, UI and service types, the sprites and the sounds are registered before a test
    // validates or instantiates the template.
    void SetUp() override {
        ServicesFixture::SetUp();
        RegisterEngineTypes();
        RegisterUiTypes();
        RegisterServicesTypes();
        GameSprites::Register();
        GameSounds::Register();
    }
    static std::filesystem::path TemplateFile() { return ContentFolder::Scenes() / "templates" / "services.json"; }
};

TEST_F(ServicesTemplateTest, TemplateIsValid) { EXPECT_NO_THROW(SceneFile::Validate(TemplateFile())); }

TEST_F(ServicesTemplateTest, ManagersComeUpFromTheTemplateAndTheHiddenButtonOpensTheDiagnostics) {
    HouseAdSettings settings;
    settings.latencySeconds = 0.0f;
    auto network = std::make_shared<HouseAdNetwork>(settings);
    AdManager::SetNetworkFactory([network] { return network; });
    // The network factory and the data managers are in place before the template is instantiated,
    // so the services find both when they start.
    BuildManagers();
    auto file = SceneFile::Load(TemplateFile());
    GameObject* services = Instantiate(*file->GetTemplate("Services"));
    ASSERT_NE(services, nullptr);
    // The wait comes before the frame here, so each frame can pick up what the network finished
    // just before it.
    for (int i = 0; i < 4; ++i) {
        network->WaitIdle();
        mEngine->Frame();
    }
    ASSERT_NE(AudioManager::mInstance, nullptr);
    EXPECT_EQ(AudioManager::mInstance->mAudioList.size(), 4u);
    EXPECT_TRUE(AudioManager::mInstance->mBGMAudio);
    EXPECT_TRUE(AudioManager::mInstance->Musicclip);
    EXPECT_TRUE(std::filesystem::exists(DataManager::SaveFolder() / "Audio.dat"));
    // The managers outlive scene changes.
    EXPECT_EQ(services->scene(), &mEngine->keepAliveScene());
    ASSERT_NE(VibrateManager::mInstance, nullptr);
    ASSERT_NE(AttributionManager::mInstance, nullptr);
    ASSERT_NE(AdManager::mInstance, nullptr);
    EXPECT_TRUE(AdManager::mInstance->mIsInit);
    EXPECT_TRUE(AdManager::mInstance->HaveRewardVideo());
    EXPECT_EQ(AdManager::mInstance->mAdUnitBanner, "house-banner"); // from config/IDAsset.json

    Button* hidden = GameObject::Find("Services/ADTestCanvas/ADTest")->GetComponent<Button>();
    // One long frame of 0.5 s separates the clicks from the start-up. The eleven clicks then come
    // 0.05 s apart, so first to last they span 10 × 0.05 = 0.5 s.
    mEngine->SetHeadlessDelta(0.5f);
    mEngine->Frame();
    mEngine->SetHeadlessDelta(0.05f);
    for (int i = 0; i < 11; ++i) {
        hidden->Click();
        mEngine->Frame();
    }
    // The flag is read from the network, which shows that the clicks went all the way through the
    // button and the ad manager's side to it.
    EXPECT_TRUE(network->view().debuggerOpen);
    EXPECT_EQ(Log::ErrorCount(), 0) << LogText();
}

} // namespace
