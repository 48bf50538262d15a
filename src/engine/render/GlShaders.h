#pragma once

#include <epoxy/gl.h>

namespace bf {

/// The renderer's GLSL ES 3.00 programs.
struct GlShaders {
    /// Compiles and links a program; throws std::runtime_error with the driver's log on failure.
    static GLuint Build(const char* vertex, const char* fragment, const char* name);
    static const char* const cMeshVertex;
    static const char* const cMeshFragment;
    static const char* const cDepthVertex;
    static const char* const cDepthFragment;
    static const char* const cSkyVertex;
    static const char* const cSkyFragment;
    static const char* const cSpriteVertex;
    static const char* const cSpriteFragment;
};

} // namespace bf
