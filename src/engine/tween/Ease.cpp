#include "engine/tween/Ease.h"

namespace bf {
float Evaluate(Ease, float t) { return t; }
} // namespace bf
