#pragma once

namespace bf {

/// Registers the game-flow behaviours and their scene fields.
void RegisterFlowTypes();

} // namespace bf
