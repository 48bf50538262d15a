#include "shooting/TouchControl.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "shooting/PlayerControl.h"
#include "engine/core/Require.h"

namespace bf {

glm::vec3 TouchControl::touchPos{0.0f};

bool TouchControl::UsesMouse() {
#ifdef __ANDROID__
    return false;
#else
    return true;
#endif
}

TouchState TouchControl::GetTouchState() {
    EventSystem* events = EventSystem::current();
    if (UsesMouse()) {
        if (events != nullptr && events->IsPointerOverGameObject())
            return TouchState::None;
        if (Input::GetMouseButtonDown(0))
            return TouchState::Start;
        if (Input::GetMouseButton(0))
            return TouchState::Moved;
        if (Input::GetMouseButtonUp(0))
            return TouchState::Ended;
        return TouchState::None;
    }
    if (Input::touchCount() == 0)
        return TouchState::None;
    Touch touch = Input::GetTouch(0);
    if (events != nullptr && events->IsPointerOverGameObject(touch.fingerId))
        return TouchState::None;
    return static_cast<TouchState>(static_cast<int>(touch.phase));
}

glm::vec3 TouchControl::GetTouchPosition() {
    PlayerControl& rig = Require(PlayerControl::mInstance, "PlayerControl");
    glm::vec3 icon = rig.mAimIcon->transform().position();
    touchPos.x = icon.x;
    touchPos.y = icon.y;
    return touchPos;
}

bool TouchControl::PressIsOverInterface() {
    EventSystem* events = EventSystem::current();
    if (events == nullptr)
        return false;
    if (Input::GetMouseButtonDown(0) && events->IsPointerOverGameObject())
        return true;
    if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began)
        return events->IsPointerOverGameObject(Input::GetTouch(0).fingerId);
    return false;
}

void TouchControl::RegisterType() {
    EnumNames<TouchState>::Set({{"Start", TouchState::Start},
                                {"Moved", TouchState::Moved},
                                {"Stay", TouchState::Stay},
                                {"Ended", TouchState::Ended},
                                {"None", TouchState::None}});
    TypeRegistry::Register<TouchControl>("TouchControl");
}

} // namespace bf
