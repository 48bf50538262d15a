#pragma once

namespace bf {

/// Registers the practice range's behaviours and their scene fields with the TypeRegistry.
void RegisterRangeTypes();

} // namespace bf
