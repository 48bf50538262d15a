#include "TestSandbox.h"

#include "app/ShotLink.h"
#include "data/ConfigManager.h"
#include "data/DataManager.h"
#include "flow/LevelReferee.h"
#include "flow/LoadingUI.h"
#include "flow/MainUI.h"
#include "services/AdManager.h"
#include "services/AttributionManager.h"
#include "services/AttributionSdk.h"
#include "services/AttributionStarter.h"
#include "services/AudioManager.h"
#include "services/SocialSdk.h"
#include "services/VibrateManager.h"
#include "shooting/PlayerControl.h"
#include "structure/BlockPalette.h"
#include "structure/FortPlay.h"
#include "structure/ModelContrller.h"
#include "ui/CannonPanel.h"
#include "ui/CardEntrance.h"
#include "ui/GameLinks.h"
#include "ui/WinPanel.h"

namespace bf::test {

void ResetGameGlobals() {
    GameLinks::SetTrackListener(nullptr);
    LevelReferee::Current().Reset();
    FortPlay::Reset();
    AdManager::SetNetworkFactory(nullptr);
    AttributionSdk::SetInstance(nullptr);
    SocialSdk::SetInstance(nullptr);
    // The singletons clear themselves when destroyed; a test that builds one without an engine,
    // or stops before its destructor runs, must not hand a dangling instance to the next.
    MainUI::mInstance = nullptr;
    app::ShotLink::mInstance = nullptr;
    WinPanel::sOnShare = {};
    LoadingUI::mInstance = nullptr;
    ModelContrller::mInstance = nullptr;
    CannonPanel::mInstance = nullptr;
    AudioManager::mInstance = nullptr;
    AttributionManager::mInstance = nullptr;
    AttributionStarter::mInstance = nullptr;
    VibrateManager::mInstance = nullptr;
    AdManager::mInstance = nullptr;
    PlayerControl::mInstance = nullptr;
    DataManager::mInstance = nullptr;
    ConfigManager::mInstance = nullptr;
    BlockPalette::SetColourSafe(false);
    CardEntrance::sEnabled = true;
}

} // namespace bf::test
