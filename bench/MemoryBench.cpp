// Peak memory of a long autoplay run (its own program, since peak memory is per process).
#include "app/App.h"
#include "app/Autoplay.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

using namespace bf;

namespace {

// ru_maxrss is in kilobytes on Linux, so 204800 comes back as 200. It is the high-water mark since
// the process began and never falls, so freeing memory before the call would not lower it.
double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void PeakMemoryOfAutoplay(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    Log::SetEcho(false);
    int played = 0;
    for (auto _ : state) {
        // The process id keeps parallel runs in separate folders, and clearing the folder makes
        // each iteration start without earlier data.
        auto data = std::filesystem::temp_directory_path() / ("bf-bench-memory-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        app::Options options;
        options.dataDir = data.string();
        options.contentDir = BF_SOURCE_DIR;
        options.headless = true;
        options.autoplayLevels = levels;
        app::Session session(options);
        session.Start();
        if (session.Run() != 0)
            state.SkipWithError("the autoplay run failed");
        // Copied out here because the session ends with this iteration, before the counters are
        // set.
        played = session.bot()->levelsPlayed();
    }
    state.counters["levels"] = played;
    state.counters["peak_MB"] = PeakMegabytes();
}

} // namespace

BENCHMARK(PeakMemoryOfAutoplay)->Arg(20)->Unit(benchmark::kSecond)->Iterations(1);
