#pragma once

namespace bf {

/// Registers the platform services' behaviours and fields for scene files.
void RegisterServicesTypes();

} // namespace bf
