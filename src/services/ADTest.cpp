/*
 * Watches for a run of quick taps on one target; the engine time of the previous tap decides
 * whether a tap extends the run or starts a new one.
 */
#include "services/ADTest.h"

#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "services/AdManager.h"
#include "ui/UiCalls.h"

namespace bf {

void ADTest::OnClickADTest() {
    float now = Time::time();
    if (now - mLastClickTime <= 0.3f) {
        ++mClickCount;
        if (mClickCount >= 10) {
            if (AdManager::mInstance == nullptr)
                throw NullReferenceError("no AdManager in the scene");
            AdManager::mInstance->ShowTestSuite();
        }
    } else {
        // The slower tap that opens a run counts as zero, so ten quick ones must follow it.
        mClickCount = 0;
    }
    mLastClickTime = now;
}

void ADTest::RegisterType() {
    TypeRegistry::Register<ADTest>("ADTest");
    // Operations that scene buttons call by name.
    UiCalls::Register("ADTest.OnClickADTest", &ADTest::OnClickADTest);
}

} // namespace bf
