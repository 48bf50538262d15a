#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bf {

/// Trigonometry that gives the same float, bit for bit, on every build. The C libraries'
/// `sinf`, `cosf`, `tanf`, `atan2f`, `asinf` and `acosf` differ in the last bit for a few
/// arguments in a hundred between glibc and the browser's musl, which is enough to send a shot
/// elsewhere. These work in double precision with additions, multiplications, divisions and
/// square roots alone (exactly rounded everywhere, compiled without contraction) and round to
/// float once: within one unit in the last place of the true value, and nearly always exact.
/// Arguments are radians; |x| beyond 2^20 loses accuracy but stays the same on every build.
class StableMath {
public:
    /// sin x.
    static float Sin(float x);
    /// cos x.
    static float Cos(float x);
    /// tan x.
    static float Tan(float x);
    /// The angle of (x, y) in [-pi, pi], with the C library's signs for zeros and infinities.
    static float Atan2(float y, float x);
    /// asin x in [-pi/2, pi/2]; NaN outside [-1, 1].
    static float Asin(float x);
    /// acos x in [0, pi]; NaN outside [-1, 1].
    static float Acos(float x);

    /// The rotation of `radians` about the unit vector `axis` (glm::angleAxis with these sines).
    static glm::quat AngleAxis(float radians, const glm::vec3& axis);
};

} // namespace bf
