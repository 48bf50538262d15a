/*
 * Makes the do-nothing base step known to the type registry by name.
 */
#include "data/CSVConverter.h"

#include "engine/scene/TypeRegistry.h"

namespace bf {

void CSVConverter::RegisterType() {
    TypeRegistry::Register<CSVConverter>("CSVConverter");
}

} // namespace bf
