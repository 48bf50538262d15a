#include "flow/FlowTypes.h"

#include "data/DataTypes.h"
#include "flow/DonotDestory.h"
#include "flow/LoadGame.h"
#include "flow/LoadingUI.h"
#include "flow/MainUI.h"
#include "flow/StartUp.h"
#include "services/ServicesTypes.h"

namespace bf {

void RegisterFlowTypes() {
    // The main UI scene carries the service managers, so whoever loads it can name them.
    RegisterServicesTypes();
    RegisterDataTypes();

    StartUp::RegisterType();
    LoadGame::RegisterType();
    DonotDestory::RegisterType();
    LoadingUI::RegisterType();
    MainUI::RegisterType();
}

} // namespace bf
