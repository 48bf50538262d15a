#pragma once

namespace bf {

/// Registers the structure's behaviours and their scene fields with the TypeRegistry.
void RegisterStructureTypes();

} // namespace bf
