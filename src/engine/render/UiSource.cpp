#include "engine/render/UiSource.h"

namespace bf {

namespace {
// Set once at start-up, before any frame is drawn.
UiSource::Fill sFill = nullptr;
} // namespace

void UiSource::Set(Fill fill) { sFill = fill; }

void UiSource::FillFrame(glm::ivec2 size, bool overlay, const std::string& overlayText, UiDrawList& out) {
    if (sFill != nullptr)
        sFill(size, overlay, overlayText, out);
    else
        out.Clear();
}

} // namespace bf
