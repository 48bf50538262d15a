#pragma once

namespace bf {

/// Easing curves of tweens (tweeny's).
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, OutBack, OutBounce, OutElastic };

/// The curve at `t` in 0..1; 0 maps to 0 and 1 to 1.
float Evaluate(Ease ease, float t);

} // namespace bf
