#include "engine/platform/SdlEvents.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

namespace bf {

namespace {
struct Entry {
    int id;
    SdlEvents::Listener listener;
};
std::vector<Entry>& Listeners() {
    static std::vector<Entry> listeners;
    return listeners;
}
int sNextId = 1;
} // namespace

int SdlEvents::AddListener(Listener listener) {
    int id = sNextId++;
    Listeners().push_back({id, std::move(listener)});
    return id;
}

void SdlEvents::RemoveListener(int id) {
    auto& list = Listeners();
    list.erase(std::remove_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; }), list.end());
}

void SdlEvents::Dispatch(const SDL_Event& event) {
    // A copy, so that a listener may add or remove listeners while it runs.
    std::vector<Entry> listeners = Listeners();
    for (auto& entry : listeners)
        entry.listener(event);
}

void SdlEvents::Pump() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        Dispatch(event);
}

} // namespace bf
