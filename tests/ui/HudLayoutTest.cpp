#include "ScreensFixture.h"

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "ui/ComfortSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace bf;

namespace {

// Reference units every control keeps from the edges of the screen and from the banner.
constexpr float cMargin = 8.0f;

struct Aspect {
    const char* name;
    glm::ivec2 screen;
};

// Portrait screens from a tablet's 3:4 to the tallest phones, the game's own 9:16 among them.
constexpr Aspect cAspects[] = {
    {"3:4 tablet", {768, 1024}}, {"3:4 small tablet", {600, 800}}, {"2:3", {640, 960}},
    {"9:16", {540, 960}},        {"9:16 full HD", {1080, 1920}},   {"9:18", {360, 720}},
    {"9:19.5 phone", {390, 844}}, {"9:20", {412, 915}},            {"9:21", {360, 840}},
    {"9:21 full HD", {1080, 2520}},
};

// A part of the HUD as the screen shows it, in pixels.
struct Box {
    std::string name;
    glm::vec2 min;
    glm::vec2 max;
};

// The battle screen of the real scenes with the banner up, on screens of every portrait shape.
class HudLayoutTest : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        StartUntilTheBannerIsUp();
        ASSERT_TRUE(FirstLevelUnderTheBanner()) << "no first level with its banner";
        // Shown after a shot has played out and when a kind runs dry: their places count too.
        MainUI& ui = *MainUI::mInstance;
        ui.mBattelPanel->mReplayButton->SetActive(true);
        ui.mHomePanel->mOutText->SetActive(true);
        ui.mHomePanel->mShotStarBtn->SetActive(true);
    }

    void TearDown() override {
        Input::SetScreenSize(Screen::cDefaultSize);
        ScreensFixture::TearDown();
    }

    static Box BoxOf(const GameObject& object) {
        auto corners = object.GetComponent<RectTransform>()->GetWorldCorners();
        Box box{Path(object), glm::vec2(corners[0]), glm::vec2(corners[0])};
        for (const glm::vec3& corner : corners) {
            box.min = glm::min(box.min, glm::vec2(corner));
            box.max = glm::max(box.max, glm::vec2(corner));
        }
        return box;
    }

    static std::string Path(const GameObject& object) {
        std::string path = object.name();
        for (const Transform* t = object.transform().parent(); t != nullptr && t->gameObject().name() != "MainUI"; t = t->parent())
            path = t->gameObject().name() + "/" + path;
        return path;
    }

    static std::vector<GameObject*> HudRoots() {
        return {GameObject::Find("MainUI/BattelPanel"), GameObject::Find("MainUI/HomePanel"), GameObject::Find("MainUI/CommonPanel")};
    }

    // What a player taps: every shown button, and the coin counter beside them.
    static std::vector<Box> Controls() {
        std::vector<Box> boxes;
        for (GameObject* root : HudRoots())
            for (Button* button : root->GetComponentsInChildren<Button>())
                boxes.push_back(BoxOf(button->gameObject()));
        boxes.push_back(BoxOf(*GameObject::Find("MainUI/CommonPanel")));
        return boxes;
    }

    // What must be seen whole: the controls, every text and the ammunition tray.
    static std::vector<Box> Parts() {
        std::vector<Box> boxes = Controls();
        for (GameObject* root : HudRoots())
            for (Text* text : root->GetComponentsInChildren<Text>())
                boxes.push_back(BoxOf(text->gameObject()));
        boxes.push_back(BoxOf(*GameObject::Find("MainUI/HomePanel/Tray")));
        return boxes;
    }

    static float Scale() { return GameObject::Find("MainUI")->GetComponent<Canvas>()->scaleFactor(); }
    static float BannerTop() { return BoxOf(*Banner()).max.y; }

    static void ExpectInside(const Box& box, const Box& area) {
        EXPECT_TRUE(box.min.x >= area.min.x && box.min.y >= area.min.y && box.max.x <= area.max.x && box.max.y <= area.max.y)
            << fmt::format("{} spans x {:.0f}..{:.0f}, y {:.0f}..{:.0f}; room: x {:.0f}..{:.0f}, y {:.0f}..{:.0f}", box.name,
                           box.min.x, box.max.x, box.min.y, box.max.y, area.min.x, area.max.x, area.min.y, area.max.y);
    }

    static void ExpectApart(const Box& a, const Box& b) {
        glm::vec2 overlap = glm::min(a.max, b.max) - glm::max(a.min, b.min);
        EXPECT_FALSE(overlap.x > 0.5f && overlap.y > 0.5f) << a.name << " and " << b.name << " overlap";
    }

    void ExpectTheHudFits(const Aspect& aspect) {
        Input::SetScreenSize(aspect.screen);
        Step(2);
        float margin = cMargin * Scale();
        glm::vec2 screen(aspect.screen);
        Box room{"room", glm::vec2(margin, BannerTop() + margin), screen - glm::vec2(margin)};
        for (const Box& part : Parts())
            ExpectInside(part, room);
        std::vector<Box> controls = Controls();
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                ExpectApart(controls[i], controls[j]);
    }
};

TEST_F(HudLayoutTest, EveryControlFitsOnEveryPortraitScreenWithAMargin) {
    for (bool leftHanded : {false, true}) {
        ComfortSettings::SetLeftHanded(leftHanded);
        for (const Aspect& aspect : cAspects) {
            SCOPED_TRACE(fmt::format("{} {}x{}{}", aspect.name, aspect.screen.x, aspect.screen.y, leftHanded ? ", left-handed" : ""));
            ExpectTheHudFits(aspect);
        }
    }
}

// Held sideways (a desktop window, a phone turned), the HUD keeps at least 0.8 of the size it
// has on the same screen held upright, where the canvas alone would shrink it to the short
// side's share of the portrait layout (0.56 at 1280x720), and still fits with its margins.
TEST_F(HudLayoutTest, OnLandscapeScreensTheHudKeepsMostOfItsUprightSizeAndFits) {
    constexpr Aspect cLandscapes[] = {
        {"16:9", {1280, 720}}, {"16:9 full HD", {1920, 1080}}, {"4:3", {1024, 768}}, {"21:9", {2520, 1080}}, {"16:10", {1280, 800}},
    };
    for (bool leftHanded : {false, true}) {
        ComfortSettings::SetLeftHanded(leftHanded);
        for (const Aspect& aspect : cLandscapes) {
            SCOPED_TRACE(fmt::format("{} {}x{}{}", aspect.name, aspect.screen.x, aspect.screen.y, leftHanded ? ", left-handed" : ""));
            ExpectTheHudFits(aspect);
            // Upright, the same screen gives the portrait canvas this scale.
            float upright = std::min(static_cast<float>(aspect.screen.y) / 720.0f, static_cast<float>(aspect.screen.x) / 1280.0f);
            for (const char* part : {"MainUI/HomePanel/Tray", "MainUI/BattelPanel/RestartButton", "MainUI/CommonPanel"}) {
                Box box = BoxOf(*GameObject::Find(part));
                float units = part == std::string("MainUI/HomePanel/Tray") ? 700.0f : part == std::string("MainUI/CommonPanel") ? 230.0f : 88.0f;
                EXPECT_GE((box.max.x - box.min.x) / units, 0.8f * upright - 1e-3f) << part;
            }
        }
    }
}

// The game is laid out for 9:16: there the HUD stands exactly where it always stood.
TEST_F(HudLayoutTest, OnANineBySixteenScreenTheReferenceLayoutIsKept) {
    Input::SetScreenSize({720, 1280});
    Step(2);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Box single = BoxOf(*GameObject::Find("MainUI/HomePanel/Single"));
    EXPECT_NEAR(single.min.x, 360.0f - 255.0f - 75.0f, 0.01f);
    EXPECT_NEAR(single.min.y, 112.0f + 36.0f, 0.01f);
    Box coins = BoxOf(*GameObject::Find("MainUI/CommonPanel"));
    EXPECT_NEAR(coins.max.x, 720.0f - 24.0f, 0.01f);
    EXPECT_NEAR(coins.max.y, 1280.0f - 34.0f, 0.01f);
}

} // namespace
