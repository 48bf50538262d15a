#include "ui/CommonPanel.h"

#include "data/Account.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "ui/UiCalls.h"

namespace bf {

int CommonPanel::StoredMoney() { return Account::Int("Account.Money", 0); }

void CommonPanel::Start() {
    mMoney = Account::Has("Account.Money") ? StoredMoney() : 0;
    MoneyUpdateInfo();
}

void CommonPanel::Update() {
    // Others (the cannon shop) change the stored balance directly; follow it so the text is
    // right and the next change here does not write back a stale balance.
    if (DataManager::mInstance == nullptr || !Account::Has("Account.Money"))
        return;
    int stored = StoredMoney();
    if (stored != mMoney) {
        mMoney = stored;
        MoneyUpdateInfo();
    }
}

void CommonPanel::MoneyUpdateInfo() { mMoneyText->SetText(std::to_string(mMoney)); }

void CommonPanel::AddMoney(int _Number) {
    Log::Info("GoldADD : " + std::to_string(_Number));
    if (Account::Has("Account.Money"))
        mMoney = StoredMoney();
    mMoney += _Number;
    Account::Save("Account.Money", mMoney);
    mTheCurrentLevelMoney += _Number;
    MoneyUpdateInfo();
}

void CommonPanel::LoseMoney(int _Number) {
    Log::Info("GoldLose : " + std::to_string(_Number));
    if (Account::Has("Account.Money"))
        mMoney = StoredMoney();
    mMoney -= _Number;
    Account::Save("Account.Money", mMoney);
    MoneyUpdateInfo();
}

void CommonPanel::GoldUp(const glm::vec3& _pos) {
    GameObject* coin = Instantiate(mGoldImage, _pos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
    coin->SetActive(true);
    float duration = 60.0f * Time::deltaTime();
    Ref<GameObject> flying(coin);
    Tween::Move(coin->transform(), _pos + mGoldRise, duration).OnComplete([flying] {
        if (flying)
            Object::Destroy(flying.get(), 0.5f);
    });
}

void CommonPanel::ShowCoin() {
    MoneyUpdateInfo();
    mCoinObj->SetActive(true);
}

void CommonPanel::RegisterType() {
    TypeRegistry::Register<CommonPanel>("CommonPanel")
        .Field("mMoneyText", &CommonPanel::mMoneyText)
        .Field("mMoney", &CommonPanel::mMoney)
        .Field("mCoinTransform", &CommonPanel::mCoinTransform)
        .Field("mGoldImage", &CommonPanel::mGoldImage)
        .Field("mGoldRise", &CommonPanel::mGoldRise)
        .Field("mCoinObj", &CommonPanel::mCoinObj);
    UiCalls::Register("CommonPanel.ShowCoin", &CommonPanel::ShowCoin);
    UiCalls::Register("CommonPanel.AddMoney", &CommonPanel::AddMoney);
    UiCalls::Register("CommonPanel.LoseMoney", &CommonPanel::LoseMoney);
}

} // namespace bf
