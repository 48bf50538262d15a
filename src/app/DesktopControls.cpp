#include "app/DesktopControls.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputActions.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "shooting/PlayerControl.h"
#include "shooting/TouchManager.h"

namespace bf::app {
namespace {

constexpr const char* cAmmunitionButtons[4] = {"MainUI/HomePanel/Single", "MainUI/HomePanel/Four",
                                               "MainUI/HomePanel/Pierce", "MainUI/HomePanel/Laser"};

bool Shown(const std::string& path) {
    GameObject* object = GameObject::Find(path);
    return object != nullptr && object->activeInHierarchy();
}

// A screen over the battle takes the presses from the ammunition bar and the HUD under it.
// Every screen the player can leave has a back button; the two end-of-level screens have none,
// since the back key there moves the game to the back as it does in battle.
bool BattleCovered() { return BackButton::Topmost() != nullptr || Shown("MainUI/WinPanel") || Shown("MainUI/FailPanel"); }

TouchManager* Shots() {
    PlayerControl* rig = PlayerControl::mInstance;
    return rig != nullptr ? rig->mTouchManager.get() : nullptr;
}

} // namespace

DesktopControls& DesktopControls::Create() {
    GameObject* host = GameObject::Create("DesktopControls");
    SceneManager::DontDestroyOnLoad(host);
    // A screen over the battle takes no shots from the fire key.
    InputActions::SetFireGate([] { return !BattleCovered(); });
    return *host->AddComponent<DesktopControls>();
}

void DesktopControls::OnDestroy() { InputActions::SetFireGate(nullptr); }

bool DesktopControls::Press(const std::string& path) {
    GameObject* object = GameObject::Find(path);
    if (object == nullptr || !object->activeInHierarchy())
        return false;
    auto* button = object->GetComponent<Button>();
    if (button == nullptr || !button->interactable)
        return false;
    button->Click();
    return true;
}

void DesktopControls::Update() {
    if (int pick = InputActions::ammoPicked(); pick > 0)
        PickAmmunition(pick - 1);
    if (int step = InputActions::ammoStep(); step != 0)
        CycleAmmunition(step);
    if (InputActions::restartPressed())
        Restart();
}

void DesktopControls::PickAmmunition(int kind) {
    if (!BattleCovered())
        Press(cAmmunitionButtons[kind]);
}

// On to the next kind that has shots left, as a player would skip the locked buttons.
void DesktopControls::CycleAmmunition(int step) {
    TouchManager* shots = Shots();
    if (shots == nullptr || BattleCovered())
        return;
    const int counts[4] = {shots->mSingleCount, shots->mFourCount, shots->mPierceCount, shots->mLaserCount};
    int current = static_cast<int>(shots->mShootingType);
    for (int i = 1; i < 4; ++i) {
        int kind = ((current + step * i) % 4 + 4) % 4;
        if (counts[kind] > 0) {
            Press(cAmmunitionButtons[kind]);
            return;
        }
    }
}

void DesktopControls::Restart() {
    // From the failure screen R is its retry; over any other screen it waits.
    if (Shown("MainUI/FailPanel")) {
        Press("MainUI/FailPanel/Card/RetryButton");
        return;
    }
    if (!BattleCovered())
        Press("MainUI/BattelPanel/RestartButton");
}

} // namespace bf::app
