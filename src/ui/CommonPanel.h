#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

namespace bf {

class Text;

/// The coin counter: shows the balance and adds and spends coins, saving each change.
class CommonPanel : public Behaviour {
public:
    /// Shows the balance.
    Ref<Text> mMoneyText;
    /// The counter's copy of the balance.
    int mMoney = 0;
    /// Coins added through `AddMoney` since the panel started.
    int mTheCurrentLevelMoney = 0;
    /// Not read.
    Ref<Transform> mCoinTransform;
    /// Template object of the flying coin (inactive in the scene).
    Ref<GameObject> mGoldImage;
    /// The counter's visual group.
    Ref<GameObject> mCoinObj;

    void Start() override;
    void Update() override;

    /// Shows `mMoney`.
    void MoneyUpdateInfo();
    /// Adds coins and saves.
    void AddMoney(int _Number);
    /// Spends coins and saves (no balance check).
    void LoseMoney(int _Number);
    /// Flies one coin up from a world position (screen pixels under the canvas).
    void GoldUp(const glm::vec3& _pos);
    /// Refreshes the text and shows `mCoinObj`.
    void ShowCoin();

    /// The stored balance "Account.Money" (0 when absent).
    static int StoredMoney();
};

} // namespace bf
