#include "shooting/TakeScreenShot.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TypeRegistry.h"
#include "shooting/ScreenshotName.h"

#include <algorithm>
#include <ctime>

namespace bf {

void TakeScreenShot::Update() {
    if (mTakeKey == Key::Unknown || !Input::GetKeyDown(mTakeKey))
        return;
    std::string file = ScreenshotName(std::time(nullptr));
    Renderer* renderer = Renderer::Current();
    if (renderer == nullptr) {
        Log::Warningf("TakeScreenShot: no renderer, {} not taken", file);
        return;
    }
    renderer->RequestScreenshot(file, std::max(mSize, 1));
}

void TakeScreenShot::RegisterType() {
    TypeRegistry::Register<TakeScreenShot>("TakeScreenShot")
        .Field("mTakeKey", &TakeScreenShot::mTakeKey)
        .Field("mSize", &TakeScreenShot::mSize);
}

} // namespace bf
