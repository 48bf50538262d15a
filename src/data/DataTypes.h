#pragma once

namespace bf {

/// Registers the data managers and configuration steps with the TypeRegistry.
void RegisterDataTypes();

} // namespace bf
