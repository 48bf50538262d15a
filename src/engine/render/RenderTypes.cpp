/*
 * Registers five component types in one call, camera shake among them, so that start-up code needs
 * no list of its own.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace bf {

void RegisterRenderTypes() {
    Camera::RegisterType();
    MeshRenderer::RegisterType();
    LineRenderer::RegisterType();
    ParticleSystem::RegisterType();
    CameraShake::RegisterType();
}

} // namespace bf
