#pragma once

namespace bf {

/// The ways a cannon of the collection is obtained. The rule of one cannon is carried by the
/// two flags of its `CannonPanelItemCkecker`; this only names the ways.
enum class CannonUnlockType { level = 0, video = 1, money = 2 };

} // namespace bf
