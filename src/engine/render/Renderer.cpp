#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

#include <stb_image_write.h>

#include <stdexcept>

namespace bf {

namespace {
Renderer* sCurrent = nullptr;
}

struct Renderer::Backend {};

glm::u8vec4 PixelImage::At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba.at(i), rgba.at(i + 1), rgba.at(i + 2), rgba.at(i + 3)};
}

void PixelImage::WritePng(const std::filesystem::path& path) const {
    if (width <= 0 || height <= 0)
        throw std::runtime_error("Cannot write an empty picture to " + path.string());
    // PNG rows run top down; ours bottom up.
    int stride = width * 4;
    const uint8_t* last = rgba.data() + static_cast<size_t>(height - 1) * stride;
    if (stbi_write_png(path.string().c_str(), width, height, 4, last, -stride) == 0)
        throw std::runtime_error("Cannot write the picture " + path.string());
}

Renderer& Renderer::Install(Engine& engine, const GraphicsOptions& options) {
    return engine.AddSubsystem(std::make_unique<Renderer>(options));
}

Renderer* Renderer::Current() { return sCurrent; }

Renderer::Renderer(const GraphicsOptions& options) : mNull(options.headless) {
    if (!options.headless) {
        Window::Options w;
        w.width = options.width;
        w.height = options.height;
        w.offscreen = options.offscreen;
        w.vsync = options.vsync;
        mWindow = std::make_unique<Window>(w);
    }
    sCurrent = this;
}

Renderer::~Renderer() {
    if (sCurrent == this)
        sCurrent = nullptr;
}

void Renderer::RequestScreenshot(const std::filesystem::path& path, int superSize) {
    mScreenshots.emplace_back(path, superSize);
}

bool Renderer::SaveScreenshotNow(const std::filesystem::path& path, int superSize) {
    Log::Warningf("No screenshot {}: the renderer is headless", path.string());
    return false;
}

PixelImage Renderer::RenderToPixels(glm::ivec2 size, const Camera* camera) { return {}; }

void Renderer::BeginFrame() {}

void Renderer::Render() {
    for (auto& [path, superSize] : mScreenshots)
        SaveScreenshotNow(path, superSize);
    mScreenshots.clear();
}

} // namespace bf
