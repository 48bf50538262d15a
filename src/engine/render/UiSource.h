#pragma once

#include "engine/render/UiDrawList.h"

#include <glm/glm.hpp>

#include <string>

namespace bf {

/// Where the renderer's UI pass takes each frame's draw list from. The UI library plugs
/// itself in; the renderer knows nothing of canvases or widgets.
class UiSource {
public:
    /// Lays the UI out for a picture of `size` pixels and fills `out` with it (cleared first);
    /// with `overlay` the debug bar with `overlayText` goes on top.
    using Fill = void (*)(glm::ivec2 size, bool overlay, const std::string& overlayText, UiDrawList& out);

    /// Plugs in the UI (null: none).
    static void Set(Fill fill);
    /// Fills `out` for one frame; an empty list when no UI is plugged in.
    static void FillFrame(glm::ivec2 size, bool overlay, const std::string& overlayText, UiDrawList& out);
};

} // namespace bf
