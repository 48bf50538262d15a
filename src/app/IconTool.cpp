#include "app/IconTool.h"

#include "engine/render/PixelImage.h"
#include "ui/GameIcon.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

namespace bf::app {

int RunIconTool(const std::vector<std::string>& args) {
    CLI::App cli{"Writes the game's icon as a PNG."};
    cli.name("breakfort icon");
    int size = 0;
    std::string file;
    bool maskable = false;
    // Large enough for any launcher; a bigger one would only take memory.
    cli.add_option("SIZE", size, "side in pixels")->required()->check(CLI::Range(16, 2048));
    cli.add_option("FILE", file, "the PNG to write")->required();
    cli.add_flag("--maskable", maskable, "fill the square edge to edge, the picture inside the launchers' safe circle");
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // --help is a success; anything else is bad usage.
        return cli.exit(e) == 0 ? 0 : 2;
    }
    PixelImage image{size, size, GameIcon::Pixels(size, maskable)};
    try {
        image.WritePng(file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "breakfort icon: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace bf::app
