#include "engine/platform/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <memory>

namespace bf {

#ifdef __EMSCRIPTEN__
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<int()> finish;
    bool free = false;
};

void OneFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->free) {
        // Set from inside the loop: the timing needs a running loop, and starting one never returns.
        loop->free = false;
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    }
    if (loop->frame())
        return;
    emscripten_cancel_main_loop();
    int code = loop->finish();
    delete loop;
    emscripten_force_exit(code);
}

} // namespace

int MainLoop::Run(std::function<bool()> frame, std::function<int()> finish, Pace pace) {
    auto loop = std::make_unique<Loop>(Loop{std::move(frame), std::move(finish), pace == Pace::Free});
    // 0 frames a second: follow the browser's animation frames; 1: main is left at once.
    emscripten_set_main_loop_arg(OneFrame, loop.release(), 0, 1);
    return 0;
}
#else
int MainLoop::Run(std::function<bool()> frame, std::function<int()> finish, Pace) {
    while (frame()) {
    }
    return finish();
}
#endif

} // namespace bf
