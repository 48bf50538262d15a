#include "engine/platform/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace bf {

void BrowserStorage::Persist() {
#ifdef __EMSCRIPTEN__
    // The file system lives on the page's thread; web/pre.js mounts and writes it back.
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.bfPersistData)
            Module.bfPersistData();
    });
#endif
}

} // namespace bf
