#include "engine/platform/BrowserStorage.h"

#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace bf {

#ifdef __EMSCRIPTEN__
namespace {
// web/pre.js mounts the folder and writes it back.
EM_JS(void, BreakfortPersistData, (const char* written), {
    if (Module.bfPersistData)
        Module.bfPersistData(UTF8ToString(written));
});
} // namespace
#endif

void BrowserStorage::Persist([[maybe_unused]] const std::filesystem::path& written) {
#ifdef __EMSCRIPTEN__
    BreakfortPersistData(std::filesystem::absolute(written).lexically_normal().string().c_str());
#endif
}

} // namespace bf
