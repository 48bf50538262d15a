#pragma once

namespace bf {

/// Registers the UI widgets (canvas, rects, images, texts, buttons, animator) and the sprite
/// names with the scene type registry.
void RegisterUiWidgetTypes();

} // namespace bf
