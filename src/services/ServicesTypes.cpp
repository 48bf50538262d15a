/*
 * Registers the service behaviours by calling each class's own RegisterType, so a new service
 * behaviour needs its line here too. For VibrateManager the call also registers the names under
 * which the UI can trigger its effects.
 */
#include "services/ServicesTypes.h"

#include "services/ADTest.h"
#include "services/AdManager.h"
#include "services/AdsBtnShow.h"
#include "services/AdsButton.h"
#include "services/AttributionManager.h"
#include "services/AttributionStarter.h"
#include "services/AudioManager.h"
#include "services/AudioObject.h"
#include "services/VibrateManager.h"

namespace bf {

void RegisterServicesTypes() {
    AudioObject::RegisterType();
    AudioManager::RegisterType();
    VibrateManager::RegisterType();
    AdManager::RegisterType();
    AdsBtnShow::RegisterType();
    AdsButton::RegisterType();
    ADTest::RegisterType();
    AttributionManager::RegisterType();
    AttributionStarter::RegisterType();
}

} // namespace bf
