#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <memory>

namespace bf {

class Template;
class Text;

/// The coin counter: shows the balance and adds and spends coins, saving each change.
class CommonPanel : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Shows the balance.
    Ref<Text> mMoneyText;
    /// The counter's copy of the balance.
    int mMoney = 0;
    /// Coins added through `AddMoney` since the panel started.
    int mTheCurrentLevelMoney = 0;
    /// Not read.
    Ref<Transform> mCoinTransform;
    /// Template of the flying coin.
    std::shared_ptr<const Template> mGoldImage;
    /// How far a flying coin rises, in world units (screen pixels under the canvas).
    glm::vec3 mGoldRise{0.0f, 10.0f, 0.0f};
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
