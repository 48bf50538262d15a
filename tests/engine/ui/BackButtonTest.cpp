// The back key leaves the screen on top, through that screen's own button, and no one under it
// sees the key; with no such screen shown the key is the game's.
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/InputSystem.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace bf {
namespace {

// What the game does with a back key no screen took (it minimises).
class BackKeyReader : public Behaviour {
public:
    void Update() override {
        // Asks the same Input as the game does, so a key taken by a screen must be gone before
        // this Update runs.
        if (Input::GetKeyDown(Key::Escape))
            ++mSeen;
    }
    int mSeen = 0;
};

// A headless engine with an empty scene. Tests build canvases and screens, send the key with Back,
// and read the outcome from activeSelf, mClicks and the reader's count.
class BackButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Input state is static and outlives the engine, so it is reset before and after each
        // test.
        Input::Reset();
        mEngine = std::make_unique<Engine>();
        InputSystem::Options options;
        // Without SDL the input comes only from what ScriptedInput queues.
        options.sdl = false;
        InputSystem::Install(*mEngine, options);
        // A builder that adds nothing gives a scene without a file; the objects created below go
        // into it.
        SceneManager::RegisterBuilder("BackButtonTest", [](Scene&) {});
        SceneManager::LoadSceneNow("BackButtonTest");
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        mReader = GameObject::Create("Game")->AddComponent<BackKeyReader>();
    }
    void TearDown() override {
        // This also ends mReader and every object the test made, so none of them may be used
        // later.
        mEngine.reset();
        ScriptedInput::Clear();
        Input::Reset();
    }

    GameObject* NewCanvas(const std::string& name, int sortingOrder) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return object;
    }
    // A screen whose Close button hides it, as the game's panels do.
    GameObject* NewScreen(const std::string& name, GameObject& parent) {
        GameObject* screen = RectTransform::CreateObject(name, &parent.transform());
        screen->AddComponent<Image>();
        GameObject* close = RectTransform::CreateObject("Close", &screen->transform());
        close->AddComponent<Image>();
        Button* button = close->AddComponent<Button>();
        // The count shows that the key went through the button's click and did not just hide the
        // screen.
        button->onClick.AddListener([this, screen, name] {
            ++mClicks[name];
            // Hiding the screen also takes its BackButton out of play, so the next key reaches the
            // screen under it.
            screen->SetActive(false);
        });
        screen->AddComponent<BackButton>()->button = button;
        return screen;
    }
    // Sends one key and runs one frame, so the tests expect at most one screen to close per call.
    void Back() {
        ScriptedInput::Queue(ScriptedEvent::KeyTap(Key::Escape));
        mEngine->Frame();
    }

    std::unique_ptr<Engine> mEngine;
    BackKeyReader* mReader = nullptr;
    std::map<std::string, int> mClicks;
};

TEST_F(BackButtonTest, TheScreenOnTopLeavesFirstAndThenTheKeyIsTheGames) {
    // Made in this order so that neither creation order nor sibling order alone gives the answer.
    GameObject* overlay = NewCanvas("Overlay", 10);
    GameObject* main = NewCanvas("Main", 0);
    // The expected order is Ad, Diagnostics, Settings. Overlay's order 10 beats Main's 0 although
    // it was made first, and within Main the later sibling lies on top.
    GameObject* ad = NewScreen("Ad", *overlay);
    GameObject* settings = NewScreen("Settings", *main);
    GameObject* diagnostics = NewScreen("Diagnostics", *main);

    struct Step {
        const char* closes;
        GameObject* screen;
    };
    for (Step step : {Step{"Ad", ad}, Step{"Diagnostics", diagnostics}, Step{"Settings", settings}}) {
        Back();
        EXPECT_FALSE(step.screen->activeSelf()) << step.closes;
        EXPECT_EQ(mClicks[step.closes], 1) << step.closes << " leaves by its own button";
        EXPECT_EQ(mReader->mSeen, 0) << "the game under " << step.closes << " does not see the key";
    }
    Back();
    EXPECT_EQ(mReader->mSeen, 1) << "with no screen shown the key is the game's";
    // Only the three screens were ever clicked; the fourth key clicked none.
    EXPECT_EQ(mClicks.size(), 3u);
}

TEST_F(BackButtonTest, AScreenThatCannotBeLeftYetStillHoldsTheKey) {
    GameObject* main = NewCanvas("Main", 0);
    GameObject* under = NewScreen("Under", *main);
    GameObject* prompt = NewScreen("Prompt", *main);
    GameObject* close = &prompt->GetComponent<BackButton>()->button->gameObject();

    // Two ways of not being ready: first Close is hidden, then it is shown but not interactable.
    // Each time the key must be used up without closing a screen.
    close->SetActive(false);
    Back();
    close->SetActive(true);
    close->GetComponent<Button>()->interactable = false;
    Back();
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_TRUE(under->activeSelf()) << "the screen under it is not left either";
    EXPECT_EQ(mReader->mSeen, 0);

    close->GetComponent<Button>()->interactable = true;
    // Closes just Prompt: the two keys swallowed before were not saved up for later.
    Back();
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_TRUE(under->activeSelf());
}

TEST_F(BackButtonTest, ADisabledBackButtonLetsTheKeyThrough) {
    GameObject* main = NewCanvas("Main", 0);
    GameObject* under = NewScreen("Under", *main);
    GameObject* plain = NewScreen("Plain", *main);
    // Unlike a button that is not ready, a disabled BackButton no longer claims the key, so it
    // passes Plain, though that lies on top, and closes Under.
    plain->GetComponent<BackButton>()->SetEnabled(false);
    Back();
    EXPECT_TRUE(plain->activeSelf());
    EXPECT_FALSE(under->activeSelf());
}

} // namespace
} // namespace bf
