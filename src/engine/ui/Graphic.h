#pragma once

#include "engine/core/ActiveList.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace bf {

class RectTransform;

/// Something drawn on a canvas (an image or a text): a colour and whether it catches the pointer.
class Graphic : public Component {
public:
    /// Its place in `ActiveList<Graphic>`.
    ActiveSlot mActiveSlot;
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    ~Graphic() override;

    glm::vec4 color{1.0f};
    /// Takes part in pointer hit tests (buttons, blocking the play field).
    bool raycastTarget = true;
    /// Moves the edges of the area that catches the pointer in by (left, bottom, right, top), in
    /// the rect's units; negative values reach past the rect (a backdrop over a strip kept clear).
    glm::vec4 raycastPadding{0.0f};
    /// Multiplied into the colour by a button (pressed, disabled); not part of `color`.
    glm::vec4 tint{1.0f};

    /// The colour drawn: colour times tint, times the alpha of enclosing canvas groups.
    glm::vec4 drawColor() const { return color * tint; }
    RectTransform* rectTransform() const;

    /// Every active and enabled graphic, in enabling order.
    static const std::vector<Graphic*>& All();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace bf
