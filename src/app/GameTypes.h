#pragma once

namespace bf::app {

/// Registers every engine and game type that scene files may name.
void RegisterGameTypes();

} // namespace bf::app
