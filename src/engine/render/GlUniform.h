#pragma once

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace bf {

/// Sets a uniform of the program in use by name (renderer-internal).
void Uniform(GLuint program, const char* name, const glm::mat4& m);
void Uniform(GLuint program, const char* name, const glm::vec3& v);
void Uniform(GLuint program, const char* name, const glm::vec2& v);
void Uniform(GLuint program, const char* name, float v);
void Uniform(GLuint program, const char* name, int v);

} // namespace bf
