#include "structure/StructureTypes.h"

#include "structure/BallContrller.h"
#include "structure/HitBox.h"
#include "structure/HitBoxContrller.h"
#include "structure/ModelContrller.h"

namespace bf {

void RegisterStructureTypes() {
    BallContrller::RegisterType();
    HitBox::RegisterType();
    HitBoxContrller::RegisterType();
    ModelContrller::RegisterType();
}

} // namespace bf
