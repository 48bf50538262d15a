#include "ui/ShareLink.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PageLink.h"
#include "ui/Toast.h"

#include <fmt/format.h>

#include <cstdio>
#include <exception>

namespace bf {

std::string ShareLink::Give(const std::string& name, const std::string& key, const std::string& code, Toast* note) {
    std::string told;
    const std::string link = Clipboard::PageLink(key + "=" + code);
    if (!link.empty()) {
        // The page's one way of copying its links: it keeps the link for the page's tests and
        // tells in the console whether the browser's copy (it ends later) went through.
        told = PageLink::CopyWithQuery("?" + key + "=" + code) ? "Link copied: send it to a friend!"
                                                                : "The browser did not let the link be copied";
        Log::Info(fmt::format("{} link: {}", name, link));
    } else {
        const std::string line = fmt::format("{} code: {}", name, code);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        Log::Info(line);
        const auto file = DataFolder::Path() / fmt::format("{}-code.txt", name);
        try {
            AtomicFile::Write(file, line + "\n");
            told = fmt::format("Code written to {}", file.filename().string());
        } catch (const std::exception& e) {
            Log::Warning(fmt::format("{} code not written: {}", name, e.what()));
            told = fmt::format("Code not written: {}", e.what());
        }
        Clipboard::Copy(code);
    }
    if (note != nullptr)
        note->Show(told);
    return told;
}

} // namespace bf
