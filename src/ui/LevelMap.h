#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace bf {

class Image;
class LevelMapCell;
class RectTransform;
class Template;
class Text;

/// The map of the levels, opened from the battle screen: every level reached with its best
/// stars, the ones ahead locked. A tap on a reached level plays it; back returns to the battle.
class LevelMap : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Levels on the map: one per level scene of the cycle.
    static constexpr int cLevels = 16;
    /// Seconds of game time a hint stays before the usual line returns.
    static constexpr float cHintSeconds = 2.5f;

    /// Template of one cell (a `LevelMapCell` with a button).
    std::shared_ptr<const Template> mCellTemplate;
    /// The area the cells are laid out in, from its top left corner.
    Ref<RectTransform> mMap;
    /// Stars won over all levels, "14 / 48".
    Ref<Text> mStarTotalText;
    /// The line under the map; tells why a locked level does not open.
    Ref<Text> mHintText;
    /// What the hint line says when there is nothing to tell.
    std::string mIdleHint = "Tap a level to play it";
    /// Cells per row; the rows wind left to right, then back.
    int mColumns = 4;
    /// Distance between the centres of neighbouring cells, in canvas units.
    glm::vec2 mCellSpacing{174.0f, 172.0f};
    /// Thickness of the path between cells, and its colours between levels reached and beyond.
    float mPathWidth = 14.0f;
    glm::vec4 mPathLitColor{0.376f, 0.647f, 0.980f, 1.0f};
    glm::vec4 mPathDimColor{0.118f, 0.161f, 0.231f, 1.0f};

    /// Saved forts shown at a time in the row under the map, newest first.
    static constexpr int cFortTiles = 3;

    /// The cells, level 1 first (built from the template when the map wakes).
    std::vector<Ref<LevelMapCell>> mCells;
    /// The path pieces; piece i joins cell i to cell i + 1.
    std::vector<Ref<Image>> mPaths;
    /// The row under the map: the day's fort with its stars, saved forts, the editor.
    Ref<Text> mDailyText;
    std::vector<Ref<GameObject>> mFortTiles;
    std::vector<Ref<Text>> mFortTexts;
    /// Files of the saved forts the tiles stand for ("" for a tile hidden), the page shown,
    /// and the arrow to the next page (shown when there is one).
    std::vector<std::string> mFortFiles;
    int mFortPage = 0;
    Ref<GameObject> mMoreForts;

    void Awake() override;

    /// Refreshes the map from the account and opens it.
    void ShowPanel();
    /// Closes the map, back to the battle.
    void ShotPanel();
    /// Shows the saved level, the stars and the locks as the account has them.
    void Refresh();
    /// A tap on cell `cell` (1 to 16): plays its level, or tells why it is locked.
    void OnClickCell(int cell);

    /// The cell (1 to 16) that stands for the saved level `level`.
    static int CellOf(int level);

    /// Plays the day's fort (UTC), when the game has it.
    void OnClickDaily();
    /// Plays saved fort `index` of the row (0 newest).
    void OnClickFort(int index);
    /// Opens the fort editor.
    void OnClickMakeFort();
    /// Shows the next page of saved forts (back to the newest after the last).
    void OnClickMoreForts();

private:
    void Build();
    void BuildFortRow();
    void Hint(const std::string& text);
    void ShowIdleHint();
};

} // namespace bf
