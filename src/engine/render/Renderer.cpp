#include "engine/render/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ParallelJobs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/FrameStats.h"
#include "engine/render/LinePass.h"
#include "engine/render/MeshPass.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticlePass.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShadowPass.h"
#include "engine/render/SkyPass.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Sprites.h"
#include "engine/render/UiPass.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Declares a scoped object, so leaks are ignored for what the thread allocates until the enclosing
// block ends.
#define BF_DRIVER_ALLOCATIONS __lsan::ScopedDisabler driverAllocations
#else
#define BF_DRIVER_ALLOCATIONS
#endif

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <vector>

namespace bf {

namespace {
Renderer* sCurrent = nullptr;
constexpr int cSamples = 4;
} // namespace

// The GL side of the renderer. Members are built in this order (and freed in reverse)
// before the context goes.
struct Renderer::Passes {
    // Stays first: the passes below hold a reference to it, so it must be built before them and
    // outlive them.
    FrameStats stats;
    MeshPass meshes{stats};
    SpriteBatch sprites{stats};
    SkyPass sky{stats};
    ShadowPass shadow;
    UiPass ui{stats};
    // Refilled for each camera, as the sprites depend on its position, rotation and layers.
    SpriteLayers worldSprites;
    RenderTarget target;
    // Separate from `target`, so a capture leaves the screen's last picture intact for a frame
    // that keeps it.
    RenderTarget capture;
};

Renderer& Renderer::Install(Engine& engine, const GraphicsOptions& options) {
    return engine.AddSubsystem(std::make_unique<Renderer>(options));
}

Renderer* Renderer::Current() { return sCurrent; }

Renderer::Renderer(const GraphicsOptions& options) : mNull(options.headless) {
    if (!options.headless) {
        BF_DRIVER_ALLOCATIONS;
        Window::Options w;
        w.width = options.width;
        w.height = options.height;
        w.offscreen = options.offscreen;
        w.vsync = options.vsync;
        // The atlases are painted on the CPU while the driver starts up (after it, without threads).
        std::future<void> atlases = std::async(cHasThreads ? std::launch::async : std::launch::deferred, [] {
            Sprites::AtlasPixels();
            Font::Default();
        });
        mWindow = std::make_unique<Window>(w);
        atlases.get();
        Log::Infof("GL: {} / {}", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                   reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        ProgramCache::SetFolder(options.programCache);
        mPasses = std::make_unique<Passes>();
    }
    sCurrent = this;
}

Renderer::~Renderer() {
    mPasses.reset(); // GL objects go before the context
    mWindow.reset();
    // A renderer made later may have taken the place; it must not be cleared by the older one.
    if (sCurrent == this)
        sCurrent = nullptr;
}

// ---- drawing ----

void Renderer::DrawFrame(RenderTarget& target, glm::ivec2 size, const Camera* only, bool overlay, const std::string& overlayText) {
    // The GL driver compiles and caches on first use and keeps that for the process.
    BF_DRIVER_ALLOCATIONS;
    auto start = std::chrono::steady_clock::now();
    FrameStats& stats = mPasses->stats;
    stats.gatherSeconds = 0.0;
    stats.drawCalls = 0;
    stats.instances = 0;
    // Has to be asked before Ensure, after which the sizes agree in any case and a freshly made
    // buffer would pass for a kept picture.
    const bool kept = &target == &mPasses->target && target.size() == size;
    target.Ensure(size, cSamples);
    mPasses->meshes.SyncCustom();

    std::vector<Camera*> cameras = CamerasFor(only);
    // A loading screen hides the world: its shadows and meshes would be drawn for nothing.
    // Alone, the UI needs no multisampling (its sprites bring their own soft edges), and
    // while it stays as it was the picture of the frame before stands.
    const bool uiAlone = only == nullptr && GatherUi(size, overlay, overlayText);
    if (uiAlone)
        cameras.clear();
    // Called for every whole frame of the screen, even one that can't be kept, because it also
    // notes the UI for the next comparison. Captures stay out, as their picture is not the one on
    // the screen.
    if (only == nullptr && &target == &mPasses->target && KeepPicture(kept && uiAlone)) {
        stats.submitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, uiAlone ? target.resolveFbo() : target.Multisampled());
    glViewport(0, 0, size.x, size.y);
    if (cameras.empty()) {
        glClearColor(settings.skyHorizon.r, settings.skyHorizon.g, settings.skyHorizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (size_t i = 0; i < cameras.size(); ++i) {
        // The camera maps to the size drawn (a super-sized capture included), then back to the screen.
        cameras[i]->SetTargetSize(size);
        DrawCamera(*cameras[i], target, only != nullptr, i == 0);
        cameras[i]->SetTargetSize(glm::ivec2(0));
        glBindFramebuffer(GL_FRAMEBUFFER, target.msaaFbo());
    }
    if (only == nullptr)
        mPasses->ui.Draw(mPasses->sprites, size);
    stats.submitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The UI alone went straight into the resolve buffer. Resolving then could copy a multisampled
    // picture left from an earlier frame over it.
    if (!uiAlone)
        target.Resolve();
}

bool Renderer::GatherUi(glm::ivec2 size, bool overlay, const std::string& overlayText) {
    mPasses->ui.Gather(size, overlay, overlayText);
    return mPasses->ui.coversScreen();
}

bool Renderer::KeepPicture(bool uiAloneOnKeptTarget) {
    UiPass& ui = mPasses->ui;
    // Compared before Keep below, which notes this frame's UI in place of the last one.
    const bool unchanged = uiAloneOnKeptTarget && ui.SameAsKept();
    ui.Keep(ui.coversScreen());
    return unchanged;
}

std::vector<Camera*> Renderer::CamerasFor(const Camera* only) {
    std::vector<Camera*> cameras;
    if (only != nullptr)
        cameras.push_back(const_cast<Camera*>(only));
    else
        for (Camera* c : Camera::allCameras())
            if (!c->IsDestroyPending())
                cameras.push_back(c);
    // Stable, so cameras of equal depth keep their listed order: depths 1, 0, 0 draw as the two
    // zeros in order, then the 1 over them.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Renderer::DrawCamera(const Camera& camera, const RenderTarget& target, bool transparentClear, bool first) {
    const RenderSettings& s = settings;
    glm::vec3 cameraPos = camera.drawPosition();
    glm::mat4 viewProj = camera.projectionMatrix() * camera.drawViewMatrix();
    // A camera draws, and shadows, only what is on its layers: a UI camera clears behind the
    // canvases and draws no world.
    mPasses->meshes.Collect(camera.cullingMask);
    // Added up over the cameras: a mesh seen by two of them counts twice.
    mPasses->stats.instances += mPasses->meshes.instanceCount();

    // The state for shadows switched off; the map is still named, since the mesh pass binds it
    // either way.
    ShadowInput shadow{glm::mat4(0.0f), false, mPasses->shadow.map()};
    if (s.shadows) {
        shadow = mPasses->shadow.Render(mPasses->meshes, s, cameraPos);
        glBindFramebuffer(GL_FRAMEBUFFER, target.msaaFbo());
    }
    glm::ivec2 size = target.size();
    // The shadow pass leaves its viewport at the size of its map, so the target's is set again.
    glViewport(0, 0, size.x, size.y);
    glm::vec4 bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, transparentClear ? bg.a : 1.0f);
    // glClear obeys the depth mask; with writing off, the old depth would survive the clear.
    glDepthMask(GL_TRUE);
    // Later cameras draw over the first one's picture.
    glClear(first ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    // The sky is drawn without a depth test, so from a later camera it would cover the earlier
    // picture. A transparent capture skips it to keep the background's alpha.
    if (first && camera.drawSky && !transparentClear)
        mPasses->sky.Draw(viewProj, cameraPos, s);
    mPasses->meshes.DrawOpaque(viewProj, cameraPos, shadow, s);

    // Lines and particles: blended, tested against the scene but not written to depth.
    std::optional<GatherTimer> timer(std::in_place, mPasses->stats.gatherSeconds);
    mPasses->worldSprites.Clear();
    LinePass::Gather(cameraPos, Engine::Exists() ? Time::time() : 0.0f, camera.cullingMask, mPasses->worldSprites);
    ParticlePass::Gather(camera.drawRotation(), camera.cullingMask, mPasses->worldSprites);
    // Ends the timing here, so the GL calls that follow don't count as gathering.
    timer.reset();
    mPasses->meshes.DrawBlended();
    DrawBlendedSprites(viewProj);
    glDepthMask(GL_TRUE);
}

void Renderer::DrawBlendedSprites(const glm::mat4& viewProj) {
    SpriteBatch& sprites = mPasses->sprites;
    sprites.Use(viewProj);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    sprites.Draw(mPasses->worldSprites.alpha);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    sprites.Draw(mPasses->worldSprites.additive);
    // What shows through the scene: drawn only where something nearer stands in front of it.
    if (!mPasses->worldSprites.hidden.empty()) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthFunc(GL_GREATER);
        sprites.Draw(mPasses->worldSprites.hidden);
        glDepthFunc(GL_LEQUAL);
    }
}

// ---- screenshots ----

void Renderer::RequestScreenshot(const std::filesystem::path& path, int superSize) {
    // Turned away here because a headless Render returns before it takes the queue, and requests
    // would pile up.
    if (mNull) {
        Log::Warningf("No screenshot {}: the renderer is headless", path.string());
        return;
    }
    mScreenshots.Add(path, superSize);
}

PixelImage Renderer::RenderToPixels(glm::ivec2 size, const Camera* camera) {
    if (mNull)
        return {};
    if (size.x <= 0 || size.y <= 0)
        size = mWindow->drawableSize();
    RenderTarget& capture = mPasses->capture;
    DrawFrame(capture, size, camera, false, "");
    PixelImage image = capture.Read();
    // A capture of another size is not kept around.
    if (capture.size() != mPasses->target.size())
        capture.Release();
    return image;
}

bool Renderer::SaveScreenshotNow(const std::filesystem::path& path, int superSize) {
    if (mNull) {
        Log::Warningf("No screenshot {}: the renderer is headless", path.string());
        return false;
    }
    try {
        // The last frame drawn is the picture, unless frames go undrawn: then it may be stale.
        const RenderTarget& target = mPasses->target;
        PixelImage image = drawEveryFrame && superSize <= 1 && target.size().x > 0 ? target.Read()
                                                                 : RenderToPixels(mWindow->drawableSize() * std::max(1, superSize));
        image.WritePng(path);
        Log::Infof("Screenshot {} ({}x{})", path.string(), image.width, image.height);
        return true;
    } catch (const std::exception& e) {
        Log::Errorf("Screenshot failed: {}", e.what());
        return false;
    }
}

// ---- frame hooks ----

void Renderer::BeginFrame() {
    if (mWindow)
        Input::SetScreenSize(mWindow->drawableSize());
    if (!debugKeys)
        return;
    if (Input::GetKeyDown(Key::F3))
        overlayVisible = !overlayVisible;
    if (Input::GetKeyDown(Key::F12))
        RequestScreenshot(DataFolder::Path() / ScreenshotQueue::TimestampName());
}

void Renderer::Render() {
    double now = Engine::Exists() ? Time::realtimeSinceStartup() : 0.0;
    mFrameTime = mLastRenderTime >= 0.0 ? static_cast<float>(now - mLastRenderTime) : 0.0f;
    mLastRenderTime = now;
    if (mNull) {
        mDrawCalls = 0;
        mInstances = static_cast<int>(MeshRenderer::All().size());
        return;
    }
    glm::ivec2 size = mWindow->drawableSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    Input::SetScreenSize(size);
    std::vector<ScreenshotQueue::Request> screenshots = mScreenshots.Take();
    if (!drawEveryFrame && screenshots.empty()) {
        mDrawCalls = 0;
        mInstances = 0;
        return;
    }
    std::string overlay = fmt::format("{:.1f} ms   draws {}   instances {}", mFrameTime * 1000.0f, mDrawCalls, mInstances);
    DrawFrame(mPasses->target, size, nullptr, overlayVisible, overlay);
    const FrameStats& stats = mPasses->stats;
    mDrawCalls = stats.drawCalls;
    mInstances = stats.instances;
    mSubmitTime = stats.submitSeconds;
    mGatherTime = stats.gatherSeconds;

    for (const ScreenshotQueue::Request& request : screenshots)
        SaveScreenshotNow(request.path, request.superSize);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, mPasses->target.resolveFbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    mWindow->SwapBuffers();
}

} // namespace bf
