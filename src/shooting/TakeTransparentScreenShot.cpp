#include "shooting/TakeTransparentScreenShot.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TypeRegistry.h"
#include "shooting/ScreenshotName.h"

#include <algorithm>
#include <ctime>

namespace bf {

void TakeTransparentScreenShot::Update() {
    if (mTakeKey == Key::Unknown || !Input::GetKeyDown(mTakeKey))
        return;
    std::string file = ScreenshotName(std::time(nullptr));
    Renderer* renderer = Renderer::Current();
    if (renderer == nullptr || renderer->isNull()) {
        Log::Warningf("TakeTransparentScreenShot: nothing is rendered, {} not taken", file);
        return;
    }
    int size = std::max(mSize, 1);
    PixelImage picture = renderer->RenderToPixels(Screen::size() * size, &*mCamera);
    if (picture.rgba.empty()) {
        Log::Warningf("TakeTransparentScreenShot: the render gave no pixels, {} not taken", file);
        return;
    }
    picture.WritePng(file);
}

void TakeTransparentScreenShot::RegisterType() {
    TypeRegistry::Register<TakeTransparentScreenShot>("TakeTransparentScreenShot")
        .Field("mTakeKey", &TakeTransparentScreenShot::mTakeKey)
        .Field("mSize", &TakeTransparentScreenShot::mSize)
        .Field("mCamera", &TakeTransparentScreenShot::mCamera);
}

} // namespace bf
