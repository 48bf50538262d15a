#include "ScreensFixture.h"

#include "engine/input/ScriptedInput.h"
#include "engine/render/CameraShake.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/MirrorLayout.h"
#include "shooting/PlayerControl.h"
#include "shooting/TouchManager.h"
#include "structure/BlastEffects.h"
#include "structure/BlockPalette.h"
#include "structure/HitBoxContrller.h"
#include "ui/ComfortSettings.h"

#include <set>

using namespace bf;

namespace {

// The comfort switches of the settings panel, tapped as a player taps them in the real game.
class ComfortSettingsTest : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Start();
    }
    void TearDown() override {
        EXPECT_EQ(Log::ErrorCount(), 0) << test::TestSandbox::LogText();
        ScriptedInput::Clear();
        ScreensFixture::TearDown();
    }
    void Start() {
        UseGameScenes();
        StartAndPlayUntilTheFirstLevel();
        ASSERT_EQ(MainUI::mInstance->mCurrentStageName, "Level_01");
    }
    // The game closed and started again on the same data folder: only the files carry over.
    void Restart() {
        Tween::KillAll();
        mEngine.reset();
        CameraShake::sReducedMotion = false;
        MirrorLayout::SetMirrored(false);
        Text::sSizeScale = 1.0f;
        BlockPalette::SetColourSafe(false);
        Preferences::Reload();
        mEngine = std::make_unique<Engine>(Engine::Options{true, 7});
        InputSystem::Install(*mEngine);
        TweenSystem::Install(*mEngine);
        Start();
    }

    static GameObject& Object(const std::string& path) {
        GameObject* at = nullptr;
        size_t begin = 0;
        while (begin < path.size()) {
            size_t end = std::min(path.find('/', begin), path.size());
            std::string name = path.substr(begin, end - begin);
            GameObject* next = nullptr;
            if (at == nullptr)
                next = GameObject::Find(name);
            else
                for (Transform* child : at->transform().children())
                    if (child->gameObject().name() == name)
                        next = &child->gameObject();
            if (next == nullptr)
                throw std::runtime_error("no object " + path);
            at = next;
            begin = end + 1;
        }
        return *at;
    }
    static glm::vec2 CentreOf(const std::string& path) {
        auto corners = Object(path).GetComponent<RectTransform>()->GetWorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }
    void Tap(const std::string& path) {
        ASSERT_TRUE(Object(path).activeInHierarchy()) << path;
        glm::vec2 point = CentreOf(path);
        ScriptedInput::Queue(ScriptedEvent::Down(point));
        mEngine->Frame();
        ScriptedInput::Queue(ScriptedEvent::Up(point));
        mEngine->Frame();
    }
    void OpenSettings() {
        Tap("MainUI/BattelPanel/SettingsButton");
        ASSERT_TRUE(Object("MainUI/SettingPanel").activeSelf());
    }
    static SpriteId SwitchSprite(const std::string& row) {
        return Object("MainUI/SettingPanel/Card/" + row + "/Switch").GetComponent<Image>()->sprite;
    }
    static std::string TextSizeLabel() {
        return Object("MainUI/SettingPanel/Card/TextSize/Button/Label").GetComponent<Text>()->text();
    }
    // The looks of the first block of each group of the structure.
    static std::vector<MeshRenderer*> GroupLooks() {
        std::vector<MeshRenderer*> looks;
        for (const Ref<HitBoxContrller>& group : ModelContrller::mInstance->mHitBoxContrller)
            looks.push_back(group->transform().children().front()->gameObject().GetComponent<MeshRenderer>());
        return looks;
    }
    static float Brightness(const glm::vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
    static float X(const std::string& path) { return CentreOf(path).x; }

    static constexpr const char* cCard = "MainUI/SettingPanel/Card/";
};

TEST_F(ComfortSettingsTest, ReducedMotionTakesTheShakeAndTheFlashOutOfABlast) {
    OpenSettings();
    EXPECT_EQ(SwitchSprite("ReducedMotion"), SpriteId::Cross);
    Tap(std::string(cCard) + "ReducedMotion/Switch");
    EXPECT_EQ(SwitchSprite("ReducedMotion"), SpriteId::Check);
    EXPECT_TRUE(CameraShake::sReducedMotion);

    ASSERT_NE(BlastEffects::mInstance, nullptr);
    BlastEffects::mInstance->Blast({0.0f, 2.0f, 19.5f}, {0.0f, 0.0f, -1.0f}, glm::vec4(0.9f, 0.5f, 0.4f, 1.0f), 2.5f);
    EXPECT_EQ(BlastEffects::mInstance->mFlash->particleCount(), 0);
    CameraShake* shake = Camera::main()->gameObject().GetComponent<CameraShake>();
    EXPECT_TRUE(shake == nullptr || shake->strength() == 0.0f);

    // Switched back, a blast flashes and shakes again.
    Tap(std::string(cCard) + "ReducedMotion/Switch");
    BlastEffects::mInstance->Blast({0.0f, 2.0f, 19.5f}, {0.0f, 0.0f, -1.0f}, glm::vec4(0.9f, 0.5f, 0.4f, 1.0f), 2.5f);
    EXPECT_GT(BlastEffects::mInstance->mFlash->particleCount(), 0);
    EXPECT_GT(CameraShake::On(Camera::main()->gameObject()).strength(), 0.0f);
}

TEST_F(ComfortSettingsTest, TheColourSafePaletteTellsGroupsApartByBrightnessAndPattern) {
    std::vector<MeshRenderer*> before = GroupLooks();
    ASSERT_GE(before.size(), 2u);
    OpenSettings();
    Tap(std::string(cCard) + "ColourSafe/Switch");
    EXPECT_EQ(SwitchSprite("ColourSafe"), SpriteId::Check);
    // Level 1 alternates two colours by group: each now has its own brightness and pattern.
    std::vector<MeshRenderer*> looks = GroupLooks();
    MeshRenderer& first = *looks[0];
    MeshRenderer& second = *looks[1];
    EXPECT_NE(first.pattern, second.pattern);
    EXPECT_GT(std::abs(Brightness(first.color) - Brightness(second.color)), 0.25f);
    std::set<int> patterns;
    for (const BlockPalette::Look& look : BlockPalette::SafeLooks())
        patterns.insert(look.pattern);
    EXPECT_EQ(patterns.size(), BlockPalette::SafeLooks().size()) << "every safe entry has a pattern of its own";

    // The switches of the panel tell on from off by brightness too, not by shape alone.
    const Image& on = *Object(std::string(cCard) + "ColourSafe/Switch").GetComponent<Image>();
    const Image& off = *Object(std::string(cCard) + "LeftHanded/Switch").GetComponent<Image>();
    EXPECT_GT(Brightness(on.color) - Brightness(off.color), 0.25f);

    Tap(std::string(cCard) + "ColourSafe/Switch");
    EXPECT_EQ(looks[1]->pattern, 0) << "the level's own look is back";
    EXPECT_EQ(on.color, off.color) << "and the switches' own colour";
}

TEST_F(ComfortSettingsTest, LeftHandedMirrorsTheAmmunitionBarAndTheHudButtons) {
    const float middle = static_cast<float>(Canvas::ScreenSize().x) * 0.5f;
    const std::string home = "MainUI/HomePanel/";
    ASSERT_LT(X(home + "Single"), X(home + "Laser"));
    ASSERT_LT(X("MainUI/BattelPanel/SettingsButton"), middle);
    float singleBefore = X(home + "Single");
    OpenSettings();
    Tap(std::string(cCard) + "LeftHanded/Switch");
    EXPECT_EQ(SwitchSprite("LeftHanded"), SpriteId::Check);
    EXPECT_GT(X(home + "Single"), X(home + "Laser")) << "the ammunition bar runs from the right";
    EXPECT_NEAR(X(home + "Single"), 2.0f * middle - singleBefore, 1.0f);
    EXPECT_GT(X("MainUI/BattelPanel/SettingsButton"), middle);
    EXPECT_GT(X("MainUI/BattelPanel/RestartButton"), X("MainUI/BattelPanel/SettingsButton"));
    EXPECT_LT(X("MainUI/CommonPanel"), middle) << "the coins change sides";

    // A part added to the HUD later follows the layout without being told.
    GameObject* added = RectTransform::CreateObject("Later", &Object("MainUI/BattelPanel").transform());
    added->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {20, -20}, {80, 80});
    Frames(1);
    EXPECT_GT(X("MainUI/BattelPanel/Later"), middle);

    // And the mirrored buttons still work: the ammunition picked by a tap is the one tapped.
    Tap("MainUI/SettingPanel/Card/Close");
    Tap(home + "Four");
    EXPECT_EQ(PlayerControl::mInstance->mTouchManager->mShootingType, TouchManager::ShootingType::four);
    Tap("MainUI/BattelPanel/SettingsButton");
    Tap(std::string(cCard) + "LeftHanded/Switch");
    EXPECT_NEAR(X(home + "Single"), singleBefore, 1.0f) << "switched off, everything is back in place";
}

TEST_F(ComfortSettingsTest, TheTextSizeButtonSwitchesBetween100And125PerCent) {
    OpenSettings();
    EXPECT_EQ(TextSizeLabel(), "100 %");
    Tap(std::string(cCard) + "TextSize/Button");
    EXPECT_EQ(TextSizeLabel(), "125 %");
    EXPECT_FLOAT_EQ(Text::sSizeScale, 1.25f);
    Tap(std::string(cCard) + "TextSize/Button");
    EXPECT_EQ(TextSizeLabel(), "100 %");
    EXPECT_FLOAT_EQ(Text::sSizeScale, 1.0f);
}

TEST_F(ComfortSettingsTest, EveryChoiceIsBackAfterARestart) {
    OpenSettings();
    for (const char* row : {"ReducedMotion/Switch", "ColourSafe/Switch", "LeftHanded/Switch", "TextSize/Button"})
        Tap(std::string(cCard) + row);
    EXPECT_EQ(Preferences::GetInt(ComfortSettings::cTextSizeKey), 125);
    const float mirroredSingle = X("MainUI/HomePanel/Single");

    Restart();
    EXPECT_TRUE(CameraShake::sReducedMotion);
    EXPECT_TRUE(ComfortSettings::colourSafe());
    EXPECT_GT(GroupLooks()[1]->pattern, 0) << "the new level is built in the safe palette";
    EXPECT_TRUE(MirrorLayout::mirrored());
    EXPECT_NEAR(X("MainUI/HomePanel/Single"), mirroredSingle, 1.0f);
    EXPECT_FLOAT_EQ(Text::sSizeScale, 1.25f);
    OpenSettings();
    EXPECT_EQ(SwitchSprite("ReducedMotion"), SpriteId::Check);
    EXPECT_EQ(SwitchSprite("ColourSafe"), SpriteId::Check);
    EXPECT_EQ(SwitchSprite("LeftHanded"), SpriteId::Check);
    EXPECT_EQ(TextSizeLabel(), "125 %");
}

} // namespace
