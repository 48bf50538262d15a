#pragma once

namespace bf {

/// The state of the current press. 0 to 3 are the engine's touch phases passed through as
/// numbers (a cancelled touch reads as 4, which has no name).
enum class TouchState { Start = 0, Moved = 1, Stay = 2, Ended = 3, None = 9 };

} // namespace bf
