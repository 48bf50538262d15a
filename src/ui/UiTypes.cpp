#include "ui/UiTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "ui/BattelPanel.h"
#include "ui/CannonTypes.h"
#include "ui/CommonPanel.h"
#include "ui/ComfortSettings.h"
#include "ui/FailPanel.h"
#include "ui/HomePanel.h"
#include "ui/FortEditor.h"
#include "ui/LevelMap.h"
#include "ui/LevelMapCell.h"
#include "ui/RateGamePanel.h"
#include "ui/SaveNotice.h"
#include "ui/SettingPanel.h"
#include "ui/Toast.h"
#include "ui/UiCalls.h"
#include "ui/WinPanel.h"

namespace bf {

void RegisterUiTypes() {
    // An image's own "type" cannot be written in a scene file, where "type" names the component.
    TypeRegistry::Register<Image>("Image").Field("imageType", &Image::type);
    ClickCall::RegisterType();
    BattelPanel::RegisterType();
    WinPanel::RegisterType();
    FailPanel::RegisterType();
    HomePanel::RegisterType();
    CommonPanel::RegisterType();
    SettingPanel::RegisterType();
    RateGamePanel::RegisterType();
    SaveNotice::RegisterType();
    Toast::RegisterType();
    LevelMap::RegisterType();
    FortEditor::RegisterType();
    LevelMapCell::RegisterType();
    ComfortSettings::RegisterType();

    // The cannon collection is a screen of this module too.
    RegisterCannonTypes();
}

} // namespace bf
