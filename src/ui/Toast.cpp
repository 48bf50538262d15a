#include "ui/Toast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace bf {

void Toast::Show(const std::string& text) {
    if (mText)
        mText->SetText(text);
    Show();
}

void Toast::Show() {
    if (!mPlate)
        return;
    if (mGraphics.empty())
        Toast::Start();
    mSecondsLeft = mHoldSeconds + mFadeSeconds;
    SetStrength(1.0f);
    mPlate->SetActive(true);
}

bool Toast::showing() const { return mPlate && mPlate->activeSelf(); }

std::string Toast::text() const { return mText ? mText->text() : std::string(); }

void Toast::Start() {
    if (!mPlate || !mGraphics.empty())
        return;
    for (Graphic* graphic : mPlate->GetComponentsInChildren<Graphic>(true)) {
        // A note over the play field must never swallow a tap meant for the game.
        graphic->raycastTarget = false;
        mGraphics.emplace_back(graphic);
        mAlphas.push_back(graphic->color.a);
    }
}

void Toast::Update() {
    if (!showing())
        return;
    mSecondsLeft -= Time::deltaTime();
    if (mSecondsLeft <= 0.0f) {
        mPlate->SetActive(false);
        return;
    }
    SetStrength(std::min(1.0f, mSecondsLeft / std::max(mFadeSeconds, 1e-3f)));
}

void Toast::SetStrength(float strength) {
    for (size_t i = 0; i < mGraphics.size(); ++i)
        if (Graphic* graphic = mGraphics[i].get())
            graphic->color.a = mAlphas[i] * strength;
}

void Toast::RegisterType() {
    TypeRegistry::Register<Toast>("Toast").Field("mPlate", &Toast::mPlate).Field("mText", &Toast::mText);
}

} // namespace bf
