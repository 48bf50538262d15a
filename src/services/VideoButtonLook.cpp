/*
 * Switches a rewarded-video button between its ready and waiting looks. Apply sets every part it
 * has on each call, so it can be repeated and does not depend on the look before.
 */
#include "services/VideoButtonLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shooting/RotateSelf2.h"

namespace bf {

void VideoButtonLook::Apply(bool ready) const {
    if (coinIcon != nullptr)
        coinIcon->gameObject().SetActive(true);
    // Null when the circle is missing or carries no RotateSelf2, so the two are checked separately
    // below.
    RotateSelf2* spin = waitingCircle != nullptr ? waitingCircle->GetComponent<RotateSelf2>() : nullptr;
    if (ready) {
        if (spin != nullptr)
            spin->SetEnabled(false);
        if (waitingCircle != nullptr) {
            waitingCircle->SetActive(false);
            // The identity rotation makes the next wait start from the same angle, not from where
            // the spinner stopped.
            waitingCircle->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    } else {
        if (waitingCircle != nullptr)
            waitingCircle->SetActive(true);
        if (spin != nullptr)
            spin->SetEnabled(true);
    }
    glm::vec4 color = ready ? glm::vec4(1.0f) : falseColor;
    if (text != nullptr)
        text->color = color;
    if (coinIcon != nullptr)
        coinIcon->color = color;
    if (playIcon != nullptr)
        playIcon->color = color;
}

} // namespace bf
