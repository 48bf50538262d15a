#include "engine/platform/Clipboard.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>

namespace bf {

#ifdef __EMSCRIPTEN__
namespace {
// The asynchronous clipboard of the page; an older browser falls back to a hidden text field.
EM_JS(int, BreakfortCopyText, (const char* text), {
    const value = UTF8ToString(text);
    try {
        if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(value).catch(function(e) { console.warn('clipboard: ' + e); });
            return 1;
        }
        const field = document.createElement('textarea');
        field.value = value;
        document.body.appendChild(field);
        field.select();
        const done = document.execCommand('copy');
        document.body.removeChild(field);
        return done ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// The link's length in bytes; written into `out` when it fits `size` with its end.
EM_JS(int, BreakfortPageLink, (const char* query, char* out, int size), {
    const link = location.origin + location.pathname + '?' + UTF8ToString(query);
    const length = lengthBytesUTF8(link);
    if (length < size)
        stringToUTF8(link, out, size);
    return length;
});
} // namespace
#endif

bool Clipboard::Copy(const std::string& text) {
#ifdef __EMSCRIPTEN__
    return BreakfortCopyText(text.c_str()) != 0;
#else
    // Without a video subsystem (headless) there is no clipboard to write to.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) == 0;
#endif
}

std::string Clipboard::PageLink([[maybe_unused]] const std::string& query) {
#ifdef __EMSCRIPTEN__
    std::string link(256 + query.size(), '\0');
    const int length = BreakfortPageLink(query.c_str(), link.data(), static_cast<int>(link.size()));
    if (length < 0 || static_cast<size_t>(length) >= link.size()) {
        link.resize(static_cast<size_t>(std::max(length, 0)) + 1);
        BreakfortPageLink(query.c_str(), link.data(), static_cast<int>(link.size()));
    }
    link.resize(static_cast<size_t>(std::max(length, 0)));
    return link;
#else
    return "";
#endif
}

} // namespace bf
