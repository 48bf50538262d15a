#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bf {

/// Elementary functions that give the same float, bit for bit, on every build. The C libraries'
/// `sinf`, `cosf`, `powf`, ... differ in the last bit for a few arguments in a hundred between
/// glibc and the browser's musl, which is enough to send a shot elsewhere. These work in double
/// precision with additions, multiplications, divisions, square roots and exact scalings alone
/// (exactly rounded everywhere, compiled without contraction) and round to float once, to the
/// true value correctly rounded: a short way (small tables, short fitted series) whose error
/// lies far below half a float's unit, the long way (long series, and for the trigonometry of
/// large arguments 2/pi to 256 bits) where the short way's result lies near a midpoint between
/// two floats, and a list of the few arguments even the long way would round wrong. Every float
/// argument of the one-argument functions has been checked (bench/StableMathExhaustiveBench);
/// pow's long way works in pairs of doubles (to about 2^-64), is checked on samples, and a power
/// that is exactly a midpoint rounds to even. Infinities, NaNs, zeros and errno are as the C
/// standard gives them for the float functions. Our own code and, through our patch, Bullet
/// call these by name (patches/0003).
namespace StableMath {

/// sin x (radians).
float Sin(float x);
/// cos x (radians).
float Cos(float x);
/// tan x (radians).
float Tan(float x);
/// The angle of (x, y) in [-pi, pi], with the C library's signs for zeros and infinities.
float Atan2(float y, float x);
/// atan x in [-pi/2, pi/2].
float Atan(float x);
/// asin x in [-pi/2, pi/2]; NaN outside [-1, 1].
float Asin(float x);
/// acos x in [0, pi]; NaN outside [-1, 1].
float Acos(float x);
/// e to the x.
float Exp(float x);
/// The natural logarithm; -inf at zero, NaN below.
float Log(float x);
/// x to the y, with the C standard's special cases (1 for y = 0 or x = 1, NaN for a negative x
/// to a fraction).
float Pow(float x, float y);

/// The rotation of `radians` about the unit vector `axis` (glm::angleAxis with these sines).
glm::quat AngleAxis(float radians, const glm::vec3& axis);

} // namespace StableMath
} // namespace bf
