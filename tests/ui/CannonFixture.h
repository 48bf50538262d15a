#pragma once

#include "ScreensFixture.h"

#include "engine/EngineTypes.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "flow/FlowTypes.h"
#include "services/GameSounds.h"
#include "shooting/ShootingTypes.h"
#include "structure/StructureTypes.h"
#include "ui/CannonPanel.h"
#include "ui/CannonPanelItem.h"
#include "ui/CannonPanelItemCkecker.h"
#include "ui/CannonPicture.h"
#include "ui/CannonTypes.h"
#include "ui/GameSprites.h"
#include "ui/UiTypes.h"

namespace bf::test {

/// The main UI of the screens' fixture with the real collection screen of
/// scenes/templates/cannon_panel.json under its canvas, as `MainUI::mCannonPanel`.
class CannonFixture : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        RegisterEngineTypes();
        RegisterShootingTypes();
        RegisterStructureTypes();
        RegisterFlowTypes();
        RegisterUiTypes();
        RegisterCannonTypes();
        GameSprites::Register();
        GameSounds::Register();
        BuildMainUI(false);
        Frames(1);
        auto file = SceneFile::Load(std::filesystem::path(BF_SOURCE_DIR) / "scenes/templates/cannon_panel.json");
        GameObject* canvas = GameObject::Find("MainUI");
        ASSERT_NE(canvas, nullptr);
        mCollection = Instantiate(*file->GetTemplate("CannonCollection"), &canvas->transform());
        mPanel = mCollection->transform().Find("CannonPanel")->gameObject().GetComponent<CannonPanel>();
        ASSERT_NE(mPanel, nullptr);
        mUi->mCannonPanel = mPanel;
        SetLevelNumber(1);
    }

    void TearDown() override {
        // Button listeners and frame callbacks log what they throw; none may have thrown.
        if (Log::ErrorCount() != 0) {
            std::string log;
            for (const std::string& line : Log::History())
                log += line + "\n";
            ADD_FAILURE() << "errors in the log:\n" << log;
        }
        ScreensFixture::TearDown();
    }

    /// Saves the level and lets the battle HUD read it, as it does at each level start.
    void SetLevelNumber(int level) {
        SetLevel(level);
        mBattle->UpdateInfoLevel();
    }
    void SetMoney(int coins) { Account::Save("Account.Money", coins); }

    CannonPanelItem& Item(const std::string& name) {
        for (const Ref<CannonPanelItem>& item : mPanel->mCannonItemList)
            if (item->mCannonName == name)
                return *item;
        throw std::runtime_error("no entry " + name);
    }
    CannonPanelItemCkecker& Rule(const std::string& name) { return *Item(name).mCannonPanelItemCkecker; }
    /// A tap on the entry's own button, as the player does it.
    void Tap(const std::string& name) { Item(name).GetComponent<Button>()->Click(); }
    /// A click on a button of the panel by its path under the panel.
    void Press(const std::string& path) {
        Transform* found = mPanel->transform().Find(path);
        ASSERT_NE(found, nullptr) << path;
        Button* button = found->gameObject().GetComponent<Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(found->gameObject().activeInHierarchy()) << path << " is not on screen";
        button->Click();
    }
    GameObject& Widget(const std::string& path) {
        Transform* found = mPanel->transform().Find(path);
        if (found == nullptr)
            throw std::runtime_error("no widget " + path);
        return found->gameObject();
    }
    bool Shown(const std::string& path) { return Widget(path).activeInHierarchy(); }

    GameObject* mCollection = nullptr;
    CannonPanel* mPanel = nullptr;
};

} // namespace bf::test
