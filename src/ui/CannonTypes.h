#pragma once

namespace bf {

/// Registers the cannon collection's behaviours, their scene fields and their button calls.
void RegisterCannonTypes();

} // namespace bf
