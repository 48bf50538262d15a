#include "ScreensFixture.h"

#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "ui/CannonPanel.h"
#include "ui/ComfortSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

using namespace bf;

namespace {

// The real scenes with the banner up: nothing the player reads or taps may sit in its strip.
class BannerLayoutTest : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        StartUntilTheBannerIsUp();
        ASSERT_TRUE(FirstLevelUnderTheBanner()) << "no banner after the first level loaded";
    }

    float BannerTop() {
        auto corners = Banner()->GetComponent<RectTransform>()->GetWorldCorners();
        return std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    }

    // Every text, every button and every image that catches taps, active under `root`, whose
    // lowest corner dips into the strip.
    std::vector<std::string> InStrip(GameObject& root) {
        float top = BannerTop();
        std::vector<std::string> found;
        auto check = [&](const Component& part, const char* kind) {
            const RectTransform* rect = part.gameObject().GetComponent<RectTransform>();
            if (rect == nullptr)
                return;
            auto corners = rect->GetWorldCorners();
            float low = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
            if (low < top - 0.5f)
                found.push_back(fmt::format("{} {} (bottom {:.0f} px, banner top {:.0f} px)", kind, Path(part.gameObject()), low, top));
        };
        for (Graphic* graphic : root.GetComponentsInChildren<Graphic>())
            if (dynamic_cast<Text*>(graphic) != nullptr)
                check(*graphic, "text");
            else if (graphic->raycastTarget)
                check(*graphic, "image");
        for (Button* button : root.GetComponentsInChildren<Button>())
            check(*button, "button");
        return found;
    }

    // An object under the main UI by its path, active or not.
    static GameObject& Part(const std::string& path) {
        GameObject* at = GameObject::Find("MainUI");
        size_t begin = 0;
        while (at != nullptr && begin < path.size()) {
            size_t end = std::min(path.find('/', begin), path.size());
            std::string name = path.substr(begin, end - begin);
            GameObject* next = nullptr;
            for (Transform* child : at->transform().children())
                if (child->gameObject().name() == name)
                    next = &child->gameObject();
            at = next;
            begin = end + 1;
        }
        if (at == nullptr)
            throw std::runtime_error("no MainUI/" + path);
        return *at;
    }

    static std::string Path(const GameObject& object) {
        std::string path = object.name();
        for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent())
            path = t->gameObject().name() + "/" + path;
        return path;
    }

    // Shows a screen with every part of it that some state shows (next button, chest plane,
    // hints, price and claim rows) and checks it.
    void ExpectClear(const std::string& screen, GameObject& panel) {
        std::function<void(GameObject&)> showAll = [&](GameObject& object) {
            object.SetActive(true);
            for (Transform* child : object.transform().children())
                showAll(child->gameObject());
        };
        showAll(panel);
        Step(2);
        for (const std::string& part : InStrip(*GameObject::Find("MainUI")))
            ADD_FAILURE() << screen << ": " << part;
        panel.SetActive(false);
        Step(1);
    }

    // A shot at the wall brings up the replay button once it has played out.
    void FireAndWaitForTheReplayButton() {
        MainUI& ui = *MainUI::mInstance;
        glm::vec2 wall(Camera::main()->WorldToScreenPoint(glm::vec3(0.0f, 2.0f, 20.0f)));
        ScriptedInput::Queue(ScriptedEvent::Down(wall));
        Step(3);
        ScriptedInput::Queue(ScriptedEvent::Up(wall));
        for (int frame = 0; frame < 900 && !ui.mBattelPanel->mReplayButton->activeInHierarchy(); ++frame)
            Step(1);
        ASSERT_TRUE(ui.mBattelPanel->mReplayButton->activeInHierarchy());
    }

    // Every screen in turn, then the loading screen of the next level.
    void ExpectEveryScreenClear() {
        MainUI& ui = *MainUI::mInstance;
        EXPECT_GT(BannerTop(), 0.0f);
        // The battle screen as it stands, then with its hints and the replay button of a shot.
        for (const std::string& part : InStrip(*GameObject::Find("MainUI")))
            ADD_FAILURE() << "battle: " << part;
        FireAndWaitForTheReplayButton();
        ui.mHomePanel->mOutText->SetActive(true);
        ui.mHomePanel->mShotStarBtn->SetActive(true);
        Step(2);
        for (const std::string& part : InStrip(*GameObject::Find("MainUI")))
            ADD_FAILURE() << "battle with hints: " << part;
        ui.mHomePanel->mOutText->SetActive(false);
        ui.mHomePanel->mShotStarBtn->SetActive(false);

        ExpectClear("victory", ui.mWinPanel->gameObject());
        ExpectClear("failure", ui.mFailPanel->gameObject());
        ExpectClear("settings", Part("SettingPanel"));
        ExpectClear("rating", ui.mRateGamePanel->gameObject());
        ExpectClear("cannons", Part("CannonCollection/CannonPanel"));
        ExpectClear("level map", Part("LevelMap"));

        // The loading screen of the next level comes up with the banner still on.
        LoadingUI& loading = *LoadingUI::mInstance;
        loading.gameObject().SetActive(true);
        loading.mLoadingRoot->SetActive(true);
        Step(1);
        for (const std::string& part : InStrip(*loading.mLoadingRoot))
            ADD_FAILURE() << "loading: " << part;
    }
};

TEST_F(BannerLayoutTest, NoScreenPutsATextOrAControlUnderTheBanner) { ExpectEveryScreenClear(); }

// The left-handed layout mirrors the HUD; it stays clear of the strip all the same.
TEST_F(BannerLayoutTest, TheLeftHandedLayoutKeepsClearOfTheBannerToo) {
    ComfortSettings::SetLeftHanded(true);
    Step(1);
    ExpectEveryScreenClear();
}

TEST_F(BannerLayoutTest, TheCannonStandsInSightAboveTheAmmunitionTray) {
    GameObject* base = GameObject::Find("BattleRig/Cannon_01/Base");
    ASSERT_NE(base, nullptr);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // The base's front lower edge, the lowest part of it the player sees.
    glm::vec3 bottom = base->transform().position() - glm::vec3(0.0f, 0.1f, 0.9f);
    float onScreen = camera->WorldToScreenPoint(bottom).y;
    auto tray = Part("HomePanel/Tray").GetComponent<RectTransform>()->GetWorldCorners();
    float trayTop = std::max({tray[0].y, tray[1].y, tray[2].y, tray[3].y});
    EXPECT_GT(onScreen, trayTop) << "the cannon's base is behind the ammunition tray";
}

} // namespace
