#include "data/AccountConfig.h"

#include "data/AccountRepair.h"
#include "data/DataManager.h"
#include "data/StarRecord.h"
#include "data/StringManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/TypeRegistry.h"

namespace bf {

void AccountConfig::OnLoadedConverter() {
    Log::Info("Path : " + DataFolder::Path().string());
    CreateAccount();
}

DataItemPtr AccountConfig::BuildDefaultAccount() {
    auto account = DataItem::Make("Account");
    account->mIsDataGroup = true;
    auto add = [&](const char* key, std::string value) { account->mItemList.push_back(DataItem::Make(key, std::move(value))); };
    add("ID", StringManager::getAccountID());
    add("CreateTime", StringManager::getDateString());
    add("LaunchCount", "1");
    add("VibrateOn", "True");
    add("Money", "0");
    add("Diamond", "0");
    add("Energy", "5");
    add("CannonCount", "0");
    add("EnergyTime", StringManager::getDateString());
    add("Level", "1");
    add("World", "1");
    add("StageLevel", "1");
    add("mPierceCount", "0");
    add("mLaserCount", "0");
    add("Cannon", "Cannon_01");
    add("UnLock_Cannon_01", "1");
    add("NewCannon", "0");
    add("UnLockCount", "0");
    add("CurrentSelectLevel", "1");
    add(StarRecord::cKey, StarRecord::Empty());
    return account;
}

void AccountConfig::CreateAccount() {
    DataManager* data = DataManager::mInstance;
    if (data == nullptr)
        throw NullReferenceError("no DataManager instance to hold the account");
    auto create = [data] {
        data->AddDataItem(BuildDefaultAccount(), data->mData);
        data->SaveDataItem("Account", "Account.dat");
    };
    // A missing file with a backup beside it is a lost file, not a first launch: the
    // recovering load tells the two apart.
    data->LoadDataItemOrRecover("Account", "Account.dat", create);
    AccountRepair::Repair(*data);
    // A record from before the stars gains the item in memory; the file keeps its bytes
    // until the next save writes the whole record.
    const std::string stars = std::string("Account.") + StarRecord::cKey;
    if (!data->getDataItemDeep(stars))
        data->AddData(stars, StarRecord::Empty(), "");
}

void AccountConfig::RegisterType() {
    TypeRegistry::Register<AccountConfig>("AccountConfig");
}

} // namespace bf
