#pragma once

namespace bf {

/// Registers the engine's own components with the scene type registry (call once at start-up,
/// before loading scenes; calling again is harmless). Game modules have their own functions.
void RegisterEngineTypes();

} // namespace bf
