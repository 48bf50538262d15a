#include "TestSandbox.h"

namespace bf::test {

// Engine test programs run without the game: there is nothing of it to reset.
void ResetGameGlobals() {}

} // namespace bf::test
