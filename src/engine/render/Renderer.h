#pragma once

#include "engine/core/Subsystem.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenshotQueue.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bf {

class Engine;

class Camera;
class RenderTarget;
class Window;

/// How the game shows itself: a window, an offscreen GL context, or nothing at all.
struct GraphicsOptions {
    bool headless = true;   ///< no window and no GL: the null renderer (tests, servers)
    bool offscreen = false; ///< GL through SDL's offscreen driver, no display needed
    int width = 540;        ///< window size in screen points
    int height = 960;
    bool vsync = true;
    std::filesystem::path programCache; ///< where linked shader programs are kept between runs (empty: nowhere)
};

/// The renderer subsystem: draws the sky, the meshes (instanced, one call per mesh kind),
/// lines and particles through each camera, of the layers in its culling mask, and then the
/// UI canvases once over all cameras, once a frame at the render step.
/// Headless it is a null renderer: no GL, nothing drawn, the components keep their state.
class Renderer : public Subsystem {
public:
    /// Opens the window (unless headless) and plugs a renderer into the engine. Throws
    /// `DisplayError` when a window was asked for and there is no display.
    static Renderer& Install(Engine& engine, const GraphicsOptions& options);
    /// The installed renderer, or null.
    static Renderer* Current();

    explicit Renderer(const GraphicsOptions& options);
    ~Renderer() override;

    bool isNull() const { return mNull; }
    /// Null when headless.
    Window* window() const { return mWindow.get(); }
    RenderSettings settings;

    /// Draw calls of the last frame, and the mesh instances it drew (summed over its cameras).
    int drawCalls() const { return mDrawCalls; }
    int instances() const { return mInstances; }
    /// Seconds the last frame took from one render step to the next.
    float frameTime() const { return mFrameTime; }
    /// CPU seconds the last frame spent gathering the scene and issuing its GL calls
    /// (without waiting for the GPU).
    double submitTime() const { return mSubmitTime; }
    /// CPU seconds of the engine's own part of that: gathering instances, lines, particles and UI.
    double gatherTime() const { return mGatherTime; }

    /// Writes a PNG of the next rendered frame to `path`, at `superSize` times the screen size.
    /// Headless: nothing can be captured; a warning is logged.
    void RequestScreenshot(const std::filesystem::path& path, int superSize = 1);
    /// Renders the current scene now (without showing it) and writes it to `path`.
    /// Returns false (and logs why) when headless or the file cannot be written.
    bool SaveScreenshotNow(const std::filesystem::path& path, int superSize = 1);
    /// Renders the current scene into pixels of the given size (zero: the screen's).
    /// With `camera` only that camera draws, without the UI, cleared to its background colour
    /// (alpha included). Empty when headless.
    PixelImage RenderToPixels(glm::ivec2 size = {0, 0}, const Camera* camera = nullptr);

    /// The F3 overlay with frame time, draw calls and instances.
    bool overlayVisible = false;
    /// Takes F3 (overlay) and F12 (screenshot into the data folder) from the input state.
    bool debugKeys = true;
    /// False: a frame is drawn only when a screenshot waits for it; `RenderToPixels` draws on
    /// demand. For runs that keep a few pictures of many frames offscreen (the levels sheet).
    bool drawEveryFrame = true;

    void BeginFrame() override;
    void Render() override;

private:
    struct Passes;
    // Draws a whole frame into `target` and resolves it; `only` draws one camera, without the UI.
    void DrawFrame(RenderTarget& target, glm::ivec2 size, const Camera* only, bool overlay, const std::string& overlayText);
    // Gathers the UI of a whole frame; true when it hides everything the cameras would draw.
    bool GatherUi(glm::ivec2 size, bool overlay, const std::string& overlayText);
    // Notes the screen's UI; true when the screen's last picture, of the same UI alone, stands.
    bool KeepPicture(bool uiAloneOnKeptTarget);
    // The cameras that draw a frame (`only`, or every live one), in the order of their depth.
    static std::vector<Camera*> CamerasFor(const Camera* only);
    void DrawCamera(const Camera& camera, const RenderTarget& target, bool transparentClear, bool first);
    void DrawBlendedSprites(const glm::mat4& viewProj);

    bool mNull = true;
    std::unique_ptr<Window> mWindow;
    std::unique_ptr<Passes> mPasses;
    int mDrawCalls = 0;
    int mInstances = 0;
    float mFrameTime = 0.0f;
    double mSubmitTime = 0.0;
    double mGatherTime = 0.0;
    double mLastRenderTime = -1.0;
    ScreenshotQueue mScreenshots;
};

} // namespace bf
