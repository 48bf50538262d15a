#pragma once

#include <epoxy/gl.h>

namespace bf {

/// The renderer's GLSL ES 3.00 programs.
struct GlShaders {
    /// The linked program of these sources: the kept binary when the program cache has one the
    /// driver takes, else compiled, linked and kept; throws std::runtime_error with the driver's
    /// log when the sources fail.
    static GLuint Build(const char* vertex, const char* fragment, const char* name);
    static const char* const cMeshVertex;
    static const char* const cMeshFragment;
    static const char* const cDepthVertex;
    static const char* const cDepthFragment;
    static const char* const cSkyVertex;
    static const char* const cSkyFragment;
    static const char* const cSpriteVertex;
    /// Sprites of every page: the atlas, the font and tiled atlas sprites.
    static const char* const cSpriteFragment;
    /// The same for batches of one or two of the pages only.
    static const char* const cSpriteAtlasFragment;
    static const char* const cSpriteFontFragment;
    static const char* const cSpriteUntiledFragment;
};

} // namespace bf
