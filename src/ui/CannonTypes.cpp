/*
 * Registers the scene types of the cannon interface in one call, leaving each class to describe
 * its own fields.
 */
#include "ui/CannonTypes.h"

#include "ui/CannonLoadout.h"
#include "ui/CannonPanel.h"
#include "ui/CannonPanelItem.h"
#include "ui/CannonPanelItemCkecker.h"
#include "ui/CannonPicture.h"

namespace bf {

void RegisterCannonTypes() {
    CannonPanel::RegisterType();
    CannonPanelItem::RegisterType();
    CannonPanelItemCkecker::RegisterType();
    CannonPicture::RegisterType();
    CannonLoadout::RegisterType();
}

} // namespace bf
