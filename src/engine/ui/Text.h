#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace bf {

/// Where text sits in its rect.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// A UI text in DejaVu Sans (see `Font`): UTF-8, wrapped at the rect's width, new lines kept.
class Text : public Graphic {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The player's text size as a multiple of every text's own (1 or 1.25); a text that would
    /// no longer fit its rect at that size gives back as much as it needs.
    static float sSizeScale;

    Text() { raycastTarget = false; }
    explicit Text(std::string text, int size = 36) : mText(std::move(text)) {
        fontSize = size;
        raycastTarget = false;
    }

    const std::string& text() const { return mText; }
    void SetText(std::string text) { mText = std::move(text); }

    /// Height of a line in the canvas's reference units.
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Line height as a multiple of the font size.
    float lineSpacing = 1.0f;
    /// Wraps at the rect's width (false: one line per new line, overflowing).
    bool wrap = true;
    /// Shrinks the size (down to half) so the text fits its rect.
    bool bestFit = false;
    /// A dark rim around the letters, for reading over the 3D scene.
    bool outline = true;
    glm::vec4 outlineColor{0.08f, 0.10f, 0.18f, 0.85f};
    /// Rim thickness in reference units.
    float outlineWidth = 2.0f;
    /// A soft drop shadow below the letters.
    bool shadow = false;

private:
    std::string mText;
};

} // namespace bf
