#include "engine/render/GlShaders.h"
#include "engine/render/ProgramCache.h"

#include <stdexcept>
#include <string>

namespace bf {

namespace {
GLuint Compile(GLenum type, const char* source, const char* name) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader ") + name + ": " + log);
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, const char* name) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("program ") + name + ": " + log);
    }
    return program;
}
} // namespace

GLuint GlShaders::Build(const char* vertex, const char* fragment, const char* name) {
    const uint64_t key = ProgramCache::Key(vertex, fragment);
    if (GLuint kept = ProgramCache::Load(name, key))
        return kept;
    GLuint program = Link(vertex, fragment, name);
    ProgramCache::Save(program, name, key);
    return program;
}

const char* const GlShaders::cMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aVertexColor;
layout(location = 8) in vec4 aExtra;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out float vPattern;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLight;
out vec3 vLocal;
out vec3 vScale;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m3 = mat3(model);
    vWorld = world.xyz;
    vScale = vec3(length(m3[0]), length(m3[1]), length(m3[2]));
    // Rotation times scale: the inverse transpose is the same matrix with the scale divided twice.
    vNormal = m3 * (aNormal / max(vScale * vScale, vec3(1e-8)));
    vColor = aColor * aVertexColor;
    vPattern = aExtra.x;
    vLight = uLightViewProj * world;
    vLocal = aPosition;
    gl_Position = uViewProj * world;
}
)";

const char* const GlShaders::cMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vLight;
in vec3 vLocal;
in vec3 vScale;
in float vPattern;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uEdges;
uniform float uGround;
uniform float uShadows;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Shadow() {
    if (uShadows < 0.5) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float texel = 1.0 / float(textureSize(uShadowMap, 0).x);
    float sum = 0.0;
    for (int i = -1; i <= 1; i += 2)
        for (int j = -1; j <= 1; j += 2)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(i), float(j)) * texel * 0.75, p.z - 0.0015));
    return sum * 0.25;
}

// How much of a box face's colour a pattern leaves at this point (1: all): printed in the
// face's own metres, so every block of a kind shows it alike.
float Pattern() {
    int kind = int(vPattern + 0.5);
    if (kind == 0) return 1.0;
    vec3 q = vLocal * vScale;
    // The face is the local axis at the box's surface, whatever way the block now faces.
    vec3 an = abs(vLocal);
    vec2 f = an.x > an.y && an.x > an.z ? q.zy : (an.y > an.z ? q.xz : q.xy);
    float dark = 0.55;
    if (kind == 1) return fract((f.x + f.y) / 0.36) < 0.5 ? dark : 1.0;
    if (kind == 2) return length(fract(f / 0.3) - 0.5) < 0.22 ? dark : 1.0;
    if (kind == 3) return mod(floor(f.x / 0.25) + floor(f.y / 0.25), 2.0) > 0.5 ? dark : 1.0;
    return fract(f.y / 0.3) < 0.35 ? dark : 1.0;
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = normalize(-uLightDir);
    float ndl = max(dot(n, l), 0.0);
    float shadow = Shadow();
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 base = vColor.rgb;
    if (uEdges > 0.5) base *= Pattern();
    if (uGround > 0.5) {
        // A soft checker so that the ground reads as a surface in motion and depth.
        vec2 cell = floor(vWorld.xz / 4.0);
        float checker = mod(cell.x + cell.y, 2.0);
        base *= mix(1.0, 0.94, checker);
    }
    vec3 color = base * (ambient + uLightColor * ndl * shadow);
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(l + v);
    color += uLightColor * pow(max(dot(n, h), 0.0), 48.0) * 0.10 * shadow;
    if (uEdges > 0.5) {
        // Darken the rims of boxes: reads as a bevel and separates stacked blocks.
        vec3 d = (0.5 - abs(vLocal)) * vScale;
        vec3 an = abs(n);
        if (an.x > an.y && an.x > an.z) d.x = 1e3; else if (an.y > an.z) d.y = 1e3; else d.z = 1e3;
        float edge = min(d.x, min(d.y, d.z));
        color *= mix(0.72, 1.0, smoothstep(0.0, 0.07, edge));
    }
    float dist = length(uCameraPos - vWorld);
    color = mix(color, uFogColor, smoothstep(uFog.x, uFog.y, dist));
    fragColor = vec4(color, vColor.a);
}
)";

const char* const GlShaders::cDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProj * model * vec4(aPosition, 1.0);
}
)";

const char* const GlShaders::cDepthFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

const char* const GlShaders::cSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* const GlShaders::cSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float y = dir.y;
    vec3 color = y > 0.0 ? mix(uHorizon, uTop, pow(min(y * 1.4, 1.0), 0.7)) : mix(uHorizon, uBottom, pow(min(-y * 3.0, 1.0), 0.5));
    float sun = max(dot(dir, -normalize(uLightDir)), 0.0);
    color += uLightColor * (pow(sun, 400.0) * 0.9 + pow(sun, 12.0) * 0.15);
    fragColor = vec4(color, 1.0);
}
)";

const char* const GlShaders::cSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRect;
layout(location = 4) in float aPage;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vRect;
out float vPage;
void main() {
    vUv = aUv;
    vColor = aColor;
    vRect = aRect;
    vPage = aPage;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Every sprite fragment shader: the vertex shader's outputs and both pages in, the texel `t`
// tinted out; the variants differ only in how they read `t` (the tiled one also takes the
// sprite's rectangle, between the two halves of the head).
#define BF_SPRITE_FRAGMENT_HEAD \
    "#version 300 es\n" \
    "precision highp float;\n" \
    "in vec2 vUv;\n" \
    "in vec4 vColor;\n"
#define BF_SPRITE_FRAGMENT_PAGES \
    "in float vPage;\n" \
    "uniform sampler2D uAtlas;\n" \
    "uniform sampler2D uFont;\n" \
    "out vec4 fragColor;\n" \
    "void main() {\n"
#define BF_SPRITE_FRAGMENT_TAIL \
    "    fragColor = t * vColor;\n" \
    "    if (fragColor.a <= 0.002) discard;\n" \
    "}\n"

const char* const GlShaders::cSpriteFragment = BF_SPRITE_FRAGMENT_HEAD "in vec4 vRect;\n" BF_SPRITE_FRAGMENT_PAGES R"(    vec4 t;
    if (vPage > 1.5) {
        // Repeat a sprite of the atlas inside its own rectangle (dashed lines).
        vec2 uv = vRect.xy + fract(vUv) * vRect.zw;
        t = textureGrad(uAtlas, uv, dFdx(vUv) * vRect.zw, dFdy(vUv) * vRect.zw);
    } else if (vPage > 0.5) {
        t = vec4(1.0, 1.0, 1.0, texture(uFont, vUv).r);
    } else {
        t = texture(uAtlas, vUv);
    }
)" BF_SPRITE_FRAGMENT_TAIL;

// One texture read per batch kind: the software rasteriser runs every branch for every pixel.
const char* const GlShaders::cSpriteAtlasFragment = BF_SPRITE_FRAGMENT_HEAD BF_SPRITE_FRAGMENT_PAGES R"(    vec4 t = texture(uAtlas, vUv);
)" BF_SPRITE_FRAGMENT_TAIL;

const char* const GlShaders::cSpriteFontFragment = BF_SPRITE_FRAGMENT_HEAD BF_SPRITE_FRAGMENT_PAGES R"(    vec4 t = vec4(1.0, 1.0, 1.0, texture(uFont, vUv).r);
)" BF_SPRITE_FRAGMENT_TAIL;

const char* const GlShaders::cSpriteUntiledFragment = BF_SPRITE_FRAGMENT_HEAD BF_SPRITE_FRAGMENT_PAGES R"(    vec4 t;
    if (vPage > 0.5) {
        t = vec4(1.0, 1.0, 1.0, texture(uFont, vUv).r);
    } else {
        t = texture(uAtlas, vUv);
    }
)" BF_SPRITE_FRAGMENT_TAIL;

#undef BF_SPRITE_FRAGMENT_HEAD
#undef BF_SPRITE_FRAGMENT_PAGES
#undef BF_SPRITE_FRAGMENT_TAIL

} // namespace bf
