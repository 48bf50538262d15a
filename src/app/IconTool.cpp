#include "app/IconTool.h"

#include "app/CommandLine.h"
#include "engine/render/PixelImage.h"
#include "ui/GameIcon.h"

#include <cstdio>
#include <exception>

namespace bf::app {

int RunIconTool(const std::vector<std::string>& args) {
    IconCommand command;
    if (std::optional<int> exitCode = ParseIconCommandLine(args, command))
        return *exitCode;
    PixelImage image{command.size, command.size, GameIcon::Pixels(command.size, command.maskable)};
    try {
        image.WritePng(command.file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "breakfort icon: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace bf::app
