/*
 * Builds the ad screens once, hidden, and then on each frame feeds game time to the network and
 * copies the network's View onto them. Buttons change nothing here: they pass the press to the
 * network, and the result comes back with a later View. Bind has to come before the first Update,
 * because an overlay without a live network destroys its own object. The full-screen scene is
 * worked out from the ad's elapsed time alone and keeps no animation state.
 */
#include "services/HouseAdOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/HouseAdNetwork.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace bf {
namespace {

// Anchors are fractions of the parent, with (0, 0) at the bottom left; position and size are in
// canvas units. Where the two anchors differ, size is added to the span between them, so 0 fills
// it exactly.
GameObject* Box(const std::string& name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                glm::vec2 position, glm::vec2 size) {
    GameObject* object = RectTransform::CreateObject(name, &parent.transform());
    object->GetComponent<RectTransform>()->Set(anchorMin, anchorMax, pivot, position, size);
    return object;
}

GameObject* Centered(const std::string& name, GameObject& parent, glm::vec2 position, glm::vec2 size) {
    return Box(name, parent, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), position, size);
}

GameObject* Stretched(const std::string& name, GameObject& parent) {
    return Box(name, parent, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(0.0f));
}

Text* Label(GameObject& object, const std::string& text, int size, glm::vec4 color = glm::vec4(1.0f)) {
    Text* label = object.AddComponent<Text>(text, size);
    label->color = color;
    return label;
}

// Update calls this on every frame, so it acts only on a real change.
void SetActive(GameObject* object, bool active) {
    if (object != nullptr && object->activeSelf() != active)
        object->SetActive(active);
}

constexpr int cBlockCount = 6;
constexpr float cCycleSeconds = 2.5f;
constexpr glm::vec2 cCardSize{600.0f, 780.0f};
constexpr float cBlockSize = 70.0f;
// The furthest right a block's centre goes: a turned block's half diagonal and a margin
// inside the card's edge, so the scene stays on its card.
constexpr float cBlockWall = cCardSize.x * 0.5f - cBlockSize * 0.7072f - 8.0f;

} // namespace

// Binding again only swaps the network. The button callbacks look mNetwork up at each press, so
// the widgets need no rebuilding.
void HouseAdOverlay::Bind(std::weak_ptr<HouseAdNetwork> network) {
    mNetwork = std::move(network);
    if (mBanner == nullptr)
        Build();
}

// The three panels are children of this object and start inactive; Update alone turns them on.
void HouseAdOverlay::Build() {
    GameObject& root = gameObject();
    Canvas* canvas = root.AddComponent<Canvas>();
    canvas->sortingOrder = cSortingOrder;
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    root.AddComponent<RectTransform>();

    // Banner: a black strip along the bottom edge.
    mBanner = Box("Banner", root, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, cBannerHeight});
    mBannerImage = mBanner->AddComponent<Image>();
    mBannerImage->color = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    GameObject* bannerText = Stretched("Text", *mBanner);
    Label(*bannerText, "BREAKFORT  -  topple every fort!", 34, {1.0f, 0.85f, 0.35f, 1.0f});
    GameObject* bannerTag = Box("AdTag", *mBanner, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {8.0f, -6.0f}, {60.0f, 30.0f});
    Label(*bannerTag, "Ad", 22, {0.7f, 0.7f, 0.7f, 1.0f});
    mBanner->SetActive(false);

    // Full-screen house ad: a small scene of a ball knocking a stack of blocks over.
    mFullScreen = Stretched("FullScreen", root);
    mFullScreen->AddComponent<Image>()->color = glm::vec4(0.03f, 0.05f, 0.10f, 0.97f);
    GameObject* card = Centered("Card", *mFullScreen, {0.0f, 40.0f}, cCardSize);
    Image* cardImage = card->AddComponent<Image>(SpriteId::RoundedPanel, ImageType::Sliced);
    cardImage->color = glm::vec4(0.16f, 0.23f, 0.38f, 1.0f);
    Button* cardButton = card->AddComponent<Button>();
    // The card is a button only to catch taps; a scale of 1 keeps the whole scene from shrinking
    // under the finger.
    cardButton->pressedScale = 1.0f;
    // Locking the weak pointer at press time turns a tap after the network has gone into a no-op.
    cardButton->onClick.AddListener([this] {
        if (auto network = mNetwork.lock())
            network->PressAd();
    });
    mHeadline = Label(*Centered("Title", *card, {0.0f, 300.0f}, {560.0f, 90.0f}), "BREAKFORT", 72, {1.0f, 0.85f, 0.35f, 1.0f});
    Label(*Centered("Tagline", *card, {0.0f, 225.0f}, {560.0f, 50.0f}), "Aim. Fire. Watch it fall.", 34);
    Centered("Ground", *card, {0.0f, -270.0f}, {520.0f, 12.0f})->AddComponent<Image>()->color = glm::vec4(0.45f, 0.6f, 0.3f, 1.0f);
    // The positions given here do not matter: Animate places the blocks and the ball by their
    // index and the time before they are seen.
    for (int i = 0; i < cBlockCount; ++i) {
        GameObject* block = Centered("Block" + std::to_string(i), *card, {0.0f, 0.0f}, glm::vec2(cBlockSize));
        block->AddComponent<Image>(SpriteId::RoundedPanel, ImageType::Sliced)->color = glm::vec4(0.85f, 0.62f, 0.38f, 1.0f);
        mBlocks.push_back(block);
    }
    mBall = Centered("Ball", *card, {0.0f, 0.0f}, {54.0f, 54.0f});
    mBall->AddComponent<Image>(SpriteId::Circle)->color = glm::vec4(0.2f, 0.2f, 0.24f, 1.0f);
    GameObject* adTag = Box("AdTag", *mFullScreen, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {200.0f, 50.0f});
    Label(*adTag, "Ad", 30, {0.7f, 0.7f, 0.7f, 1.0f});
    mCountdown = Label(*Box("Countdown", *mFullScreen, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 90.0f}, {600.0f, 70.0f}), "", 44);

    // Close and Skip both end in PressClose, and the network decides whether the press counts.
    // Update shows Close once the ad is closable and Skip only during a video that has not yet
    // paid its reward.
    mClose = Box("Close", *mFullScreen, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -24.0f}, {96.0f, 96.0f});
    mClose->AddComponent<Image>(SpriteId::Circle)->color = glm::vec4(0.92f, 0.92f, 0.95f, 1.0f);
    mClose->AddComponent<Button>()->onClick.AddListener([this] {
        if (auto network = mNetwork.lock())
            network->PressClose();
    });
    Label(*Stretched("X", *mClose), "X", 48, {0.1f, 0.1f, 0.15f, 1.0f})->outline = false;

    mSkip = Box("Skip", *mFullScreen, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {24.0f, -24.0f}, {260.0f, 70.0f});
    mSkip->AddComponent<Image>(SpriteId::RoundedPanel, ImageType::Sliced)->color = glm::vec4(0.0f, 0.0f, 0.0f, 0.5f);
    mSkip->AddComponent<Button>()->onClick.AddListener([this] {
        if (auto network = mNetwork.lock())
            network->PressClose();
    });
    Label(*Stretched("Text", *mSkip), "Skip (no reward)", 26);
    // The back key closes the ad only once its close button is up; until then it does nothing.
    mFullScreen->AddComponent<BackButton>()->button = mClose->GetComponent<Button>();
    mFullScreen->SetActive(false);

    // Diagnostic screen.
    mDebugger = Stretched("Diagnostics", root);
    mDebugger->AddComponent<Image>()->color = glm::vec4(0.02f, 0.02f, 0.04f, 0.96f);
    // The negative size leaves a margin: 30 on each side, and 260 in height, which the upward
    // shift of 60 splits into 190 below and 70 above. The close button reaches up to 160, so the
    // text ends 30 above it.
    GameObject* lines = Box("Lines", *mDebugger, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 60.0f}, {-60.0f, -260.0f});
    mDebuggerLines = Label(*lines, "", 26);
    mDebuggerLines->alignment = TextAnchor::UpperLeft;
    mDebuggerClose = Box("Close", *mDebugger, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 60.0f}, {300.0f, 100.0f});
    mDebuggerClose->AddComponent<Image>(SpriteId::Button, ImageType::Sliced)->color = glm::vec4(0.3f, 0.55f, 0.95f, 1.0f);
    mDebuggerClose->AddComponent<Button>()->onClick.AddListener([this] {
        if (auto network = mNetwork.lock())
            network->CloseDebugger();
    });
    Label(*Stretched("Text", *mDebuggerClose), "Close", 40);
    mDebugger->AddComponent<BackButton>()->button = mDebuggerClose->GetComponent<Button>();
    mDebugger->SetActive(false);
}

void HouseAdOverlay::Update() {
    auto network = mNetwork.lock();
    if (!network) {
        // The network is gone for good, so the screens go with it.
        Object::Destroy(&gameObject());
        return;
    }
    network->Advance(Time::deltaTime());
    // After Advance, so a reward it earns is raised in this frame.
    network->Tick(Engine::Current().preciseTime());
    // Read after Tick, so on the game's clock the frame already shows what the events raised in it
    // have changed.
    HouseAdNetwork::View view = network->view();

    SetActive(mBanner, view.bannerVisible);
    mBannerImage->color = view.bannerColor;

    bool full = view.showing != HouseAdNetwork::Showing::None;
    SetActive(mFullScreen, full);
    if (full) {
        bool rewarded = view.showing == HouseAdNetwork::Showing::Rewarded;
        // Rounding up keeps the last second at 1 instead of 0: a duration of 5 with 4.2 shown
        // leaves 0.8 and reads 1. At 0 the reward or the close button has arrived and the text
        // changes.
        int left = static_cast<int>(std::ceil(std::max(0.0f, view.duration - view.shownSeconds)));
        if (rewarded)
            mCountdown->SetText(view.rewardGranted ? "Reward earned!" : fmt::format("Reward in {}", left));
        else
            mCountdown->SetText(view.closable ? "" : fmt::format("Close in {}", left));
        SetActive(mClose, view.closable);
        SetActive(mSkip, rewarded && !view.rewardGranted);
        Animate(view.shownSeconds);
    }

    SetActive(mDebugger, view.debuggerOpen);
    if (view.debuggerOpen) {
        // Rebuilt on each frame while the screen is open, so its counters stay live.
        std::string text;
        for (const std::string& line : network->Describe())
            text += line + "\n";
        mDebuggerLines->SetText(text);
    }
}

void HouseAdOverlay::Animate(float seconds) {
    // The position within the cycle, from 0 up to 1. At 3.75 s the remainder is 1.25, giving 0.5,
    // which is just after the impact at 0.45, or 1.125 s into each cycle.
    float t = std::fmod(seconds, cCycleSeconds) / cCycleSeconds;
    const float impact = 0.45f;
    // The ball flies in an arc from the left to the stack, then rolls on.
    float flight = std::min(t / impact, 1.0f);
    // x runs from -240 to 160, where the stack begins. The sine covers only 0.9 of a half turn, so
    // the ball peaks at y = 30 a little past halfway and is still in the air, near -150, when it
    // hits.
    glm::vec2 ball(-240.0f + 400.0f * flight, -230.0f + 260.0f * std::sin(flight * 3.14159f * 0.9f));
    if (t > impact)
        ball = glm::vec2(160.0f + 120.0f * (t - impact), -240.0f);
    mBall->GetComponent<RectTransform>()->SetAnchoredPosition(ball);
    for (int i = 0; i < static_cast<int>(mBlocks.size()); ++i) {
        // Two columns at x = 150 and 225 and three rows 74 apart, filled from the bottom; block 5
        // rests at (225, -80).
        glm::vec2 rest(150.0f + 75.0f * static_cast<float>(i % 2), -228.0f + 74.0f * static_cast<float>(i / 2));
        float angle = 0.0f;
        if (t > impact) {
            // Seconds since the impact, at most 1.375 before the cycle starts over. The later the
            // index, the faster the block moves: 60 units a second for block 0 and 235 for block
            // 5.
            float dt = (t - impact) * cCycleSeconds;
            float spread = 60.0f + 35.0f * static_cast<float>(i);
            // A block that reaches the card's edge stops there and drops.
            float slide = std::clamp((cBlockWall - rest.x) / spread, 0.0f, dt);
            // slide is the time spent moving sideways. The wall lies at about 242.5, so block 5
            // has 17.5 units to go and stops after 0.07 s, while block 0 would need 1.54 s and
            // never gets there within a cycle.
            rest.x += spread * slide;
            // A short hop and then a fall: the block gains about 8.6 units by 0.14 s and is back
            // at its starting height by 0.29 s. The floor is the resting height of the bottom row.
            rest.y = std::max(-228.0f, rest.y + 120.0f * dt - 420.0f * dt * dt);
            // Neighbours turn opposite ways at 160 degrees a second. Using slide rather than dt
            // stops the turning when the block meets the wall.
            angle = (i % 2 == 0 ? 1.0f : -1.0f) * 160.0f * slide;
        }
        mBlocks[i]->GetComponent<RectTransform>()->SetAnchoredPosition(rest);
        mBlocks[i]->transform().SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f)));
    }
}

} // namespace bf
