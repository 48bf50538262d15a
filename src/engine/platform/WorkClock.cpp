#include "engine/platform/WorkClock.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ctime>
#endif

namespace bf {

double WorkClock::NowMs() {
#ifdef __EMSCRIPTEN__
    return emscripten_get_now();
#else
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
#endif
}

} // namespace bf
