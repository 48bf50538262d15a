#include "engine/core/Engine.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    bf::Engine engine;
    engine.Run(10);
    bf::Log::Info("Breakfort");
    return 0;
}
