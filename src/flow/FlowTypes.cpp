#include "flow/FlowTypes.h"

#include "services/ServicesTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/scene/TypeRegistry.h"
#include "data/AccountConfig.h"
#include "data/ConfigManager.h"
#include "data/DataManager.h"
#include "flow/DonotDestory.h"
#include "flow/LoadGame.h"
#include "flow/LoadingUI.h"
#include "flow/MainUI.h"
#include "flow/StartUp.h"
#include "ui/BattelPanel.h"
#include "ui/CannonPanel.h"
#include "ui/CommonPanel.h"
#include "ui/FailPanel.h"
#include "ui/HomePanel.h"
#include "ui/RateGamePanel.h"
#include "ui/UiCalls.h"
#include "ui/WinPanel.h"


namespace bf {

void RegisterFlowTypes() {
    // The main UI scene carries the service managers, so whoever loads it can name them.
    RegisterServicesTypes();
    // The long-lived managers of the main UI scene (the data manager before the configuration manager).
    TypeRegistry::Register<DataManager>("DataManager").Field("mSyncSaves", &DataManager::mSyncSaves);
    TypeRegistry::Register<CSVConverter>("CSVConverter");
    TypeRegistry::Register<AccountConfig>("AccountConfig");
    TypeRegistry::Register<ConfigManager>("ConfigManager").Field("mCSVConverterList", &ConfigManager::mCSVConverterList);

    TypeRegistry::Register<StartUp>("StartUp");
    TypeRegistry::Register<LoadGame>("LoadGame").Field("mLoadUISpeed", &LoadGame::mLoadUISpeed);
    TypeRegistry::Register<DonotDestory>("DonotDestory");
    TypeRegistry::Register<LoadingUI>("LoadingUI")
        .Field("mLoadingCamera", &LoadingUI::mLoadingCamera)
        .Field("mLoadingRoot", &LoadingUI::mLoadingRoot)
        .Field("mLoadingBG", &LoadingUI::mLoadingBG)
        .Field("mLoadingProgress", &LoadingUI::mLoadingProgress)
        .Field("mVersionText", &LoadingUI::mVersionText)
        .Field("mCurrentPercent", &LoadingUI::mCurrentPercent)
        .Field("mLoadUISpeed", &LoadingUI::mLoadUISpeed);
    TypeRegistry::Register<MainUI>("MainUI")
                      .Field("mMainUICamera", &MainUI::mMainUICamera)
                      .Field("mLoadStageName", &MainUI::mLoadStageName)
                      .Field("mCurrentStageName", &MainUI::mCurrentStageName)
                      .Field("mLevelNames", &MainUI::mLevelNames)
                      .Field("mHomePanel", &MainUI::mHomePanel)
                      .Field("mBattelPanel", &MainUI::mBattelPanel)
                      .Field("mWinPanel", &MainUI::mWinPanel)
                      .Field("mFailPanel", &MainUI::mFailPanel)
                      .Field("mCommonPanel", &MainUI::mCommonPanel)
                      .Field("mRateGamePanel", &MainUI::mRateGamePanel)
                      .Field("mCannonPanel", &MainUI::mCannonPanel)
                      .Field("mLastName", &MainUI::mLastName)
                      .Field("AdCd", &MainUI::AdCd)
                      .Field("mStopCd", &MainUI::mStopCd);

    UiCalls::Register("MainUI.ShowTestSuite", &MainUI::ShowTestSuite);
    UiCalls::Register("MainUI.Restart", &MainUI::Restart);
    UiCalls::Register("LoadingUI.HideLoadingUI", &LoadingUI::HideLoadingUI);
    UiCalls::Register("LoadingUI.BuySuccessOrFaild", &LoadingUI::BuySuccessOrFaild);
}

} // namespace bf
