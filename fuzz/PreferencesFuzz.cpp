// Any bytes as the preference file, read the way the game reads it at start-up (the launch
// count of the day). A bad file starts afresh; the count written must read back, and nothing
// but an unreadable file may be lost.

#include "FuzzSandbox.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "flow/StartUp.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
constexpr const char* cToday = "20240101";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bf::DataFolder::Override(bf::fuzz::SandboxFolder());
    bf::fuzz::WriteFile(bf::Preferences::FilePath(), std::string_view(reinterpret_cast<const char*>(data), size));
    bf::Preferences::Reload();
    bf::Log::ClearHistory();

    bool known = bf::Preferences::HasKey("StartUp");
    std::string other = bf::Preferences::GetString("Other", "none");
    int count = bf::StartUp::CountLaunch(cToday);
    bf::Preferences::Reload();
    if (bf::Preferences::GetInt("StartUp", -1) != count || bf::Preferences::GetString("Today") != cToday)
        std::abort();
    if (count < 1 || (!known && count != 1))
        std::abort();
    if (bf::Preferences::GetString("Other", "none") != other)
        std::abort();
    bf::Preferences::DeleteKey("StartUp");
    bf::Preferences::Reload();
    if (bf::Preferences::HasKey("StartUp"))
        std::abort();
    return 0;
}
