#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "structure/FortDraft.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace bf {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Toast;

/// The fort editor, opened from the level map (MAKE A FORT): a grid of the ground seen from
/// above, where a drag places the chosen part over the cells it spans, in the chosen height,
/// and a tap with REMOVE takes one away; the fort stands in the battle view above the grid as
/// it will play. TEST lets the bot play it first (it must win; its shots set the par), then the
/// player; SHARE gives its link once tested. A tested fort is saved and listed on the map.
class FortEditor : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The live editor; set while it exists.
    static FortEditor* mInstance;

    /// Heights the height row offers, in layers.
    static constexpr int cHeights[] = {2, 3, 4, 6, 8};
    /// Side of one grid cell in canvas units.
    static constexpr float cCell = 32.0f;

    /// The note that tells what a button did ("Link copied").
    Ref<Toast> mToast;

    /// The fort being made.
    FortDraft mDraft;
    /// What a drag places, and how high.
    FortDraft::Piece mPiece = FortDraft::Piece::Wall;
    int mHeight = 4;
    /// True while a tap removes a part instead.
    bool mRemoving = false;
    /// The draft as the bot last won it (its description); empty when changed since.
    std::string mTested;

    FortEditor();
    ~FortEditor() override;

    void Update() override;

    /// Opens the editor over the battle, with the draft as it was left.
    void ShowPanel();
    /// Leaves the editor for the battle of the saved level.
    void ShotPanel();
    /// Chooses the part a drag places (index into FortDraft::cPieces).
    void ChoosePiece(int index);
    /// Chooses the height in layers.
    void ChooseHeight(int layers);
    /// Chooses the fort's material (index into FortDraft::cMaterials).
    void ChooseMaterial(int index);
    /// Switches between placing and removing.
    void ToggleRemove();
    /// Places or removes over the cells from `from` to `to`, as a drag does.
    void Apply(glm::ivec2 from, glm::ivec2 to);
    /// Lets the bot play the fort, then the player.
    void Test();
    /// Gives the tested fort's link.
    void Share();

    /// The line under the title: what the last action did or why it was refused.
    std::string message() const;
    /// The grid cell under a screen point; false off the grid.
    bool CellAt(glm::vec2 screen, glm::ivec2& cell) const;
    /// The screen point at the centre of `cell`.
    glm::vec2 CellCentre(glm::ivec2 cell) const;

private:
    void Build();
    void Layout();
    void Refresh();
    void ShowPreview();
    void Say(const std::string& text, bool refusal);
    void OnTrial(bool won, int shots);

    bool mBuilt = false;
    Ref<RectTransform> mGrid;
    Ref<RectTransform> mControls;
    Ref<RectTransform> mBackdrop;
    std::vector<Ref<Image>> mCells;
    std::vector<Ref<GameObject>> mLabels;
    Ref<Text> mMessage;
    Ref<Text> mCount;
    std::vector<Ref<Button>> mPieceButtons;
    std::vector<Ref<Button>> mHeightButtons;
    std::vector<Ref<Button>> mMaterialButtons;
    Ref<Button> mRemoveButton;
    Ref<GameObject> mPreview;
    bool mDragging = false;
    glm::ivec2 mDragFrom{0};
    glm::ivec2 mDragTo{0};
    glm::vec2 mLaidOutFor{0.0f};
    bool mReframe = false;
};

} // namespace bf
