#pragma once

namespace bf {

/// Registers the battle-screen behaviours and their scene fields.
void RegisterUiTypes();

} // namespace bf
