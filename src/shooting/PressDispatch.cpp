#include "shooting/PressDispatch.h"

#include "engine/input/Input.h"
#include "shooting/TouchControl.h"

namespace bf {

void DispatchPress(const PressHandlers& handlers, const bool& following, TouchRelease touchRelease) {
    bool blocked = TouchControl::PressIsOverInterface();

    auto touchPosition = [] { return glm::vec3(Input::GetTouch(0).position, 0.0f); };
    bool touching = Input::touchCount() > 0;
    TouchPhase phase = touching ? Input::GetTouch(0).phase : TouchPhase::Canceled;

    if (Input::GetMouseButtonDown(0) && !blocked)
        handlers.down(Input::mousePosition());
    else if (touching && phase == TouchPhase::Began && !blocked)
        handlers.down(touchPosition());

    bool touchUnblocked = !blocked || touchRelease == TouchRelease::Always;
    if (!blocked && Input::GetMouseButtonUp(0) && following)
        handlers.up(Input::mousePosition());
    else if (touching && phase == TouchPhase::Ended && touchUnblocked && following)
        handlers.up(touchPosition());

    if (Input::GetMouseButton(0) && !blocked && following)
        handlers.move(Input::mousePosition());
    else if (touching && phase == TouchPhase::Moved && !blocked && following)
        handlers.move(touchPosition());
}

} // namespace bf
