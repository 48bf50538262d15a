#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Sprites.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace bf {

class Image;

/// The rating prompt: a row of stars; four or more open the store page.
class RateGamePanel : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The stars, first star first.
    std::vector<Ref<Image>> mStarList;
    SpriteId mStarEmpty = SpriteId::Star;
    SpriteId mStarNormal = SpriteId::Star;
    /// Tint of the stars above the rating.
    glm::vec4 mStarEmptyColor{0.55f, 0.55f, 0.6f, 1.0f};
    /// Tint of the stars up to the rating.
    glm::vec4 mStarNormalColor{1.0f, 0.8f, 0.15f, 1.0f};
    /// The close button.
    Ref<GameObject> mBtn_Off;
    /// The prompt has been opened during this run.
    bool mIsShow = false;

    /// Seconds before the close button appears.
    static constexpr float cCloseDelay = 3.0f;

    /// May open the prompt (from level 4 on, once per run, until rated).
    void ShowRateGame();
    /// Shows the close button.
    void ShowBtnOff();
    /// Lights the first `star` stars; four or more open the store page and record the rating.
    void OnClickStar(int star);
    /// Nothing.
    void PlayInterstitials();
    /// Hides the prompt (the close button).
    void ShotPanel();

    /// "market://details?id=" + the package identifier of the build.
    static std::string StoreLink();
};

} // namespace bf
