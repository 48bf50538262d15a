#include "engine/render/GlUniform.h"

#include <glm/gtc/type_ptr.hpp>

namespace bf {

void Uniform(GLuint program, const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}
void Uniform(GLuint program, const char* name, const glm::vec3& v) { glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(v)); }
void Uniform(GLuint program, const char* name, const glm::vec2& v) { glUniform2fv(glGetUniformLocation(program, name), 1, glm::value_ptr(v)); }
void Uniform(GLuint program, const char* name, float v) { glUniform1f(glGetUniformLocation(program, name), v); }
void Uniform(GLuint program, const char* name, int v) { glUniform1i(glGetUniformLocation(program, name), v); }

} // namespace bf
