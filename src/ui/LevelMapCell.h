#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <vector>

namespace bf {

class Image;
class Text;

/// One level on the level map: its number and best stars once reached, a lock before.
class LevelMapCell : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// How a level stands on the map.
    enum class State { Locked, Reached, Current };

    /// The tile behind the cell (tinted by state).
    Ref<Image> mBackground;
    /// The level number.
    Ref<Text> mNumberText;
    /// The lock shown on a level not reached yet.
    Ref<GameObject> mLockIcon;
    /// The row of stars under the number.
    Ref<GameObject> mStarRow;
    /// The three stars, left to right.
    std::vector<Ref<Image>> mStarImages;
    /// Tile colours of a level reached, of the furthest level and of a locked one.
    glm::vec4 mReachedColor{0.231f, 0.510f, 0.965f, 1.0f};
    glm::vec4 mCurrentColor{0.961f, 0.620f, 0.043f, 1.0f};
    glm::vec4 mLockedColor{0.200f, 0.255f, 0.333f, 1.0f};
    /// Colours of a star won and of one still to win.
    glm::vec4 mStarLitColor{1.0f, 0.827f, 0.302f, 1.0f};
    glm::vec4 mStarDimColor{0.059f, 0.090f, 0.165f, 0.55f};

    /// The level this cell plays (1 or more).
    int mLevel = 0;
    /// How it stands, as last shown.
    State mState = State::Locked;
    /// Best stars shown (0 to 3).
    int mStars = 0;

    /// Shows the cell for `level` in `state` with `stars` best stars.
    void Show(int level, State state, int stars);
};

} // namespace bf
