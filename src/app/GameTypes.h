#pragma once

namespace bf::app {

/// Registers every engine and game type that scene files may name, and the game's sprites
/// and sounds.
void RegisterGameTypes();

} // namespace bf::app
