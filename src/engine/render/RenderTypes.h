#pragma once

namespace bf {

/// Registers the render components (camera, meshes, lines, particles) with the scene type registry.
void RegisterRenderTypes();

} // namespace bf
