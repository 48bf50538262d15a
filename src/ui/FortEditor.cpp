#include "ui/FortEditor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/LoadingUI.h"
#include "flow/MainUI.h"
#include "shooting/FortTrialBot.h"
#include "structure/FortCode.h"
#include "structure/FortFraming.h"
#include "structure/FortPlay.h"
#include "structure/LevelDescription.h"
#include "structure/ModelContrller.h"
#include "structure/SavedForts.h"
#include "structure/StructureBuilder.h"
#include "ui/BattelPanel.h"
#include "ui/HomePanel.h"
#include "ui/ShareLink.h"
#include "ui/Toast.h"
#include "ui/UiBuild.h"
#include "ui/UiCalls.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <iterator>

namespace bf {
namespace {

using Piece = FortDraft::Piece;

constexpr glm::vec4 cChosen{0.961f, 0.620f, 0.043f, 1.0f};
constexpr glm::vec4 cPlain{0.278f, 0.333f, 0.412f, 1.0f};
constexpr glm::vec4 cRemoving{0.863f, 0.149f, 0.149f, 1.0f};
constexpr glm::vec4 cGroundA{0.141f, 0.263f, 0.184f, 1.0f};
constexpr glm::vec4 cGroundB{0.122f, 0.227f, 0.161f, 1.0f};
constexpr glm::vec4 cDragColour{1.0f, 0.886f, 0.400f, 1.0f};
constexpr glm::vec4 cRefusal{1.0f, 0.55f, 0.50f, 1.0f};
constexpr glm::vec4 cInfo{0.88f, 0.92f, 0.97f, 1.0f};
constexpr glm::vec2 cGridSize{FortDraft::cGridWidth * FortEditor::cCell, FortDraft::cGridDepth * FortEditor::cCell};
constexpr glm::vec2 cControlsSize{680.0f, 256.0f};

const char* const cPieceCaptions[] = {"WALL", "TOWER", "PYRAMID", "ARCH", "PILLARS", "PLATFORM"};
const char* const cPieceMarks[] = {"W", "T", "Py", "A", "Pi", "P"};
const char* const cMaterialCaptions[] = {"WOOD", "BRICK", "STONE", "GRANITE"};

glm::vec4 PieceColour(Piece piece) {
    switch (piece) {
    case Piece::Wall:
        return {0.878f, 0.478f, 0.373f, 1.0f};
    case Piece::Tower:
        return {0.545f, 0.431f, 0.788f, 1.0f};
    case Piece::Pyramid:
        return {0.949f, 0.800f, 0.561f, 1.0f};
    case Piece::Arch:
        return {0.239f, 0.353f, 0.502f, 1.0f};
    case Piece::Pillars:
        return {0.596f, 0.757f, 0.851f, 1.0f};
    case Piece::Platform:
        return {0.580f, 0.639f, 0.722f, 1.0f};
    }
    return glm::vec4(1.0f);
}

int IndexOf(Piece piece) {
    const auto* found = std::find(std::begin(FortDraft::cPieces), std::end(FortDraft::cPieces), piece);
    return static_cast<int>(found - std::begin(FortDraft::cPieces));
}

bool Footprints(const FortDraft::Placed& a, const FortDraft::Placed& b) {
    return a.corner.x < b.corner.x + b.span.x && b.corner.x < a.corner.x + a.span.x && a.corner.y < b.corner.y + b.span.y &&
           b.corner.y < a.corner.y + a.span.y;
}

// The level scene loaded and shown: the preview may take its structure's place.
bool LevelShown() {
    const MainUI* flow = MainUI::mInstance;
    return flow != nullptr && !flow->mCurrentStageName.empty() && ModelContrller::mInstance != nullptr &&
           (LoadingUI::mInstance == nullptr || !LoadingUI::mInstance->gameObject().activeSelf());
}

// The battle's HUD makes way for the editor, and comes back with the battle.
void ShowHud(bool shown) {
    MainUI* flow = MainUI::mInstance;
    if (flow == nullptr)
        return;
    if (flow->mBattelPanel)
        flow->mBattelPanel->gameObject().SetActive(shown);
    if (flow->mHomePanel)
        flow->mHomePanel->gameObject().SetActive(shown);
}

void ReloadBattle() {
    if (MainUI* flow = MainUI::mInstance; flow != nullptr && flow->mBattelPanel)
        flow->mBattelPanel->ReloadWithoutAd();
}

} // namespace

FortEditor* FortEditor::mInstance = nullptr;

FortEditor::FortEditor() { mInstance = this; }

FortEditor::~FortEditor() {
    if (mInstance == this)
        mInstance = nullptr;
}

void FortEditor::Build() {
    if (mBuilt)
        return;
    mBuilt = true;
    GameObject& root = gameObject();
    // The whole screen takes the pointer: no shot is fired through the editor.
    root.AddComponent<Image>(SpriteId::None)->raycastTarget = true;

    GameObject& backdrop = UiBuild::Box(root, "Backdrop", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 800.0f});
    backdrop.AddComponent<Image>()->color = {0.043f, 0.071f, 0.149f, 1.0f};
    mBackdrop = backdrop.GetComponent<RectTransform>();

    GameObject& top = UiBuild::Box(root, "TopBar", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 150.0f});
    top.AddComponent<Image>()->color = {0.043f, 0.071f, 0.149f, 1.0f};
    Text& title = UiBuild::Label(UiBuild::Box(top, "Title", {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {28.0f, -14.0f}, {440.0f, 72.0f}),
                                 "MAKE A FORT", 52);
    title.alignment = TextAnchor::MiddleLeft;
    mCount = &UiBuild::Label(UiBuild::Box(top, "Count", {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-28.0f, -22.0f}, {260.0f, 60.0f}),
                             "", 30, {1.0f, 0.827f, 0.302f, 1.0f});
    mCount->alignment = TextAnchor::MiddleRight;
    mMessage = &UiBuild::Label(UiBuild::Box(top, "Message", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -88.0f}, {-48.0f, 56.0f}),
                               "", 28, cInfo);
    mMessage->bestFit = true;

    GameObject& grid = UiBuild::Box(root, "Grid", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 336.0f}, cGridSize);
    grid.AddComponent<Image>()->color = {0.05f, 0.10f, 0.07f, 1.0f};
    mGrid = grid.GetComponent<RectTransform>();
    for (int z = 0; z < FortDraft::cGridDepth; ++z)
        for (int x = 0; x < FortDraft::cGridWidth; ++x) {
            GameObject& cell = UiBuild::Box(grid, fmt::format("Cell_{}_{}", x, z), {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f},
                                            {x * cCell + 1.0f, z * cCell + 1.0f}, glm::vec2(cCell - 2.0f));
            Image* image = cell.AddComponent<Image>();
            image->raycastTarget = false;
            mCells.emplace_back(image);
        }

    GameObject& controls = UiBuild::Box(root, "Controls", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 16.0f}, cControlsSize);
    mControls = controls.GetComponent<RectTransform>();
    for (int i = 0; i < static_cast<int>(std::size(FortDraft::cPieces)); ++i)
        mPieceButtons.emplace_back(&UiBuild::CaptionButton(controls, std::string("Piece_") + FortDraft::PieceName(FortDraft::cPieces[i]),
                                                           cPieceCaptions[i], {i * 114.0f, 0.0f}, {108.0f, 56.0f}, 24,
                                                           [this, i] { ChoosePiece(i); }));
    Text& height = UiBuild::Label(UiBuild::Box(controls, "HeightLabel", {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, -64.0f}, {150.0f, 52.0f}),
                                  "HEIGHT", 28, cInfo);
    height.alignment = TextAnchor::MiddleLeft;
    for (int i = 0; i < static_cast<int>(std::size(cHeights)); ++i)
        mHeightButtons.emplace_back(&UiBuild::CaptionButton(controls, fmt::format("Height_{}", cHeights[i]), std::to_string(cHeights[i]),
                                                            {160.0f + i * 104.0f, -64.0f}, {98.0f, 52.0f}, 30,
                                                            [this, layers = cHeights[i]] { ChooseHeight(layers); }));
    for (int i = 0; i < static_cast<int>(std::size(FortDraft::cMaterials)); ++i)
        mMaterialButtons.emplace_back(&UiBuild::CaptionButton(controls, std::string("Material_") + FortDraft::cMaterials[i],
                                                              cMaterialCaptions[i], {i * 171.0f, -124.0f}, {165.0f, 52.0f}, 26,
                                                              [this, i] { ChooseMaterial(i); }));
    mRemoveButton = &UiBuild::CaptionButton(controls, "Remove", "REMOVE", {0.0f, -184.0f}, {165.0f, 72.0f}, 30, [this] { ToggleRemove(); });
    Button& test = UiBuild::CaptionButton(controls, "Test", "TEST", {171.0f, -184.0f}, {165.0f, 72.0f}, 34, [this] { Test(); });
    Button& share = UiBuild::CaptionButton(controls, "Share", "SHARE", {342.0f, -184.0f}, {165.0f, 72.0f}, 34, [this] { Share(); });
    UiBuild::Face(test)->color = UiBuild::Face(share)->color = {0.133f, 0.545f, 0.133f, 1.0f};
    Button& back = UiBuild::CaptionButton(controls, "Back", "BACK", {513.0f, -184.0f}, {165.0f, 72.0f}, 34, [this] { ShotPanel(); });
    UiBuild::Face(back)->color = cPlain;
    root.AddComponent<BackButton>()->button = &back;

    // The note lives beside the editor, so it still shows when the editor has made way for a test.
    if (!mToast && root.transform().parent() != nullptr) {
        GameObject& holder = UiBuild::Box(root.transform().parent()->gameObject(), "FortToast", {0.5f, 1.0f}, {0.5f, 1.0f},
                                          {0.5f, 1.0f}, {0.0f, -170.0f}, {640.0f, 80.0f});
        GameObject& plate = UiBuild::Fill(holder, "Plate");
        Image* face = plate.AddComponent<Image>(SpriteId::RoundedPanel, ImageType::Sliced);
        face->color = {0.059f, 0.090f, 0.165f, 0.92f};
        face->raycastTarget = false;
        Text& text = UiBuild::Label(UiBuild::Fill(plate, "Text"), "", 30);
        text.bestFit = true;
        auto* toast = holder.AddComponent<Toast>();
        toast->mPlate = &plate;
        toast->mText = &text;
        toast->mHoldSeconds = 3.0f;
        plate.SetActive(false);
        mToast = toast;
    }
}

void FortEditor::Layout() {
    auto* rootRect = gameObject().GetComponent<RectTransform>();
    if (rootRect == nullptr || !mGrid || !mControls || !mBackdrop)
        return;
    const glm::vec2 size = rootRect->rect().size();
    if (size == mLaidOutFor)
        return;
    mLaidOutFor = size;
    const bool landscape = size.x > size.y;
    if (landscape) {
        // Sideways the grid and its buttons make a column at the left, the fort stands at the right.
        mBackdrop->Set({0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {cControlsSize.x + 48.0f, 0.0f});
        mGrid->Set({0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.0f}, {24.0f + cControlsSize.x * 0.5f, cControlsSize.y + 24.0f}, cGridSize);
        mControls->Set({0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.0f}, {24.0f + cControlsSize.x * 0.5f, 16.0f}, cControlsSize);
    } else {
        const float top = cControlsSize.y + 24.0f + cGridSize.y + 12.0f;
        mBackdrop->Set({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, top});
        mGrid->Set({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, cControlsSize.y + 24.0f}, cGridSize);
        mControls->Set({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 16.0f}, cControlsSize);
    }
    mReframe = true; // the preview is framed anew for this shape of screen
}

void FortEditor::ShowPanel() {
    Build();
    gameObject().SetActive(true);
    ShowHud(false);
    Refresh();
    if (message().empty())
        Say("Choose a part, then drag on the grid to place it", false);
    ShowPreview();
}

void FortEditor::ShotPanel() {
    mDragging = false;
    gameObject().SetActive(false);
    ShowHud(true);
    // The battle comes back as it was left: the preview took the level's structure.
    if (FortPlay::kind() != FortPlay::Kind::None)
        FortPlay::Finish();
    else
        ReloadBattle();
}

void FortEditor::ChoosePiece(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(FortDraft::cPieces)))
        return;
    mPiece = FortDraft::cPieces[index];
    mRemoving = false;
    Say(fmt::format("{}: drag over the cells it should cover", FortDraft::PieceName(mPiece)), false);
    Refresh();
}

void FortEditor::ChooseHeight(int layers) {
    mHeight = std::clamp(layers, 1, FortDraft::cMaxHeight);
    Say(fmt::format("New parts rise {} layers", mHeight), false);
    Refresh();
}

void FortEditor::ChooseMaterial(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(FortDraft::cMaterials)))
        return;
    mDraft.material = FortDraft::cMaterials[index];
    mTested.clear();
    Say(fmt::format("The fort is built of {}", mDraft.material), false);
    Refresh();
    ShowPreview();
}

void FortEditor::ToggleRemove() {
    mRemoving = !mRemoving;
    Say(mRemoving ? "Tap a part to remove it" : "Drag on the grid to place a part", false);
    Refresh();
}

void FortEditor::Apply(glm::ivec2 from, glm::ivec2 to) {
    if (mRemoving) {
        const FortDraft::Placed* found = mDraft.At(from);
        if (found == nullptr) {
            Say("Nothing stands there to remove", true);
            return;
        }
        const std::string name = found->name;
        if (!mDraft.RemoveAt(from)) {
            Say(fmt::format("Take what stands on {} off first", name), true);
            return;
        }
        Say(fmt::format("{} removed", name), false);
    } else {
        const std::string why = mDraft.Place(mPiece, from, to, mHeight);
        if (!why.empty()) {
            Say(why, true);
            Refresh();
            return;
        }
        Say(fmt::format("{} placed: {} blocks in all", mDraft.pieces.back().name, mDraft.BlockCount()), false);
    }
    mTested.clear();
    Refresh();
    ShowPreview();
}

void FortEditor::Test() {
    if (std::string problem = mDraft.Problem(); !problem.empty()) {
        Say(problem, true);
        return;
    }
    LevelDescription fort = LevelDescription::Parse(mDraft.Describe());
    fort.KeepLayout();
    gameObject().SetActive(false);
    ShowHud(true);
    mPreview = nullptr;
    if (!FortPlay::Play(fort, FortPlay::Kind::Test, "", [] {
            if (mInstance != nullptr)
                mInstance->ShowPanel();
        })) {
        gameObject().SetActive(true);
        ShowHud(false);
        Say("The fort cannot be played now", true);
        return;
    }
    if (mToast)
        mToast->Show("The bot plays your fort first");
    FortTrialBot::Create("Fort", [](bool won, int shots) {
        if (mInstance != nullptr)
            mInstance->OnTrial(won, shots);
    });
}

void FortEditor::OnTrial(bool won, int shots) {
    if (!won) {
        FortPlay::Finish();
        ShowPanel();
        Say(fmt::format("The bot could not bring it down in {} shots: build it smaller or lighter", shots), true);
        return;
    }
    mDraft.par = std::max(shots, 1);
    const nlohmann::json description = mDraft.Describe();
    mTested = description.dump();
    std::string file;
    try {
        file = SavedForts::Save(description);
    } catch (const std::exception& e) {
        Log::Warning(std::string("fort not saved: ") + e.what());
    }
    LevelDescription fort = LevelDescription::Parse(description);
    fort.KeepLayout();
    const int par = mDraft.par;
    FortPlay::Play(fort, FortPlay::Kind::Test, file, [par] {
        if (mInstance == nullptr)
            return;
        mInstance->ShowPanel();
        mInstance->Say(fmt::format("Tested: par {}. SHARE it with a friend!", par), false);
    });
    if (mToast)
        mToast->Show(fmt::format("The bot won in {} shots: par {}. Your turn!", shots, par));
}

void FortEditor::Share() {
    if (std::string problem = mDraft.Problem(); !problem.empty()) {
        Say(problem, true);
        return;
    }
    const nlohmann::json description = mDraft.Describe();
    if (mTested != description.dump()) {
        Say("TEST it first: the bot must win your fort before it is shared", true);
        return;
    }
    try {
        Say(ShareLink::Give("fort", "fort", FortCode::Encode(description), mToast.get()), false);
    } catch (const std::exception& e) {
        Say(e.what(), true);
    }
}

std::string FortEditor::message() const { return mMessage ? mMessage->text() : ""; }

void FortEditor::Say(const std::string& text, bool refusal) {
    if (!mMessage)
        return;
    mMessage->SetText(text);
    mMessage->color = refusal ? cRefusal : cInfo;
}

bool FortEditor::CellAt(glm::vec2 screen, glm::ivec2& cell) const {
    if (!mGrid)
        return false;
    const auto corners = mGrid->GetWorldCorners();
    const glm::vec2 low(corners[0]), high(corners[2]);
    if (screen.x < low.x || screen.y < low.y || screen.x >= high.x || screen.y >= high.y)
        return false;
    const glm::vec2 share = (screen - low) / (high - low);
    cell = glm::clamp(glm::ivec2(share * glm::vec2(FortDraft::cGridWidth, FortDraft::cGridDepth)), glm::ivec2(0),
                      glm::ivec2(FortDraft::cGridWidth - 1, FortDraft::cGridDepth - 1));
    return true;
}

glm::vec2 FortEditor::CellCentre(glm::ivec2 cell) const {
    if (!mGrid)
        return glm::vec2(0.0f);
    const auto corners = mGrid->GetWorldCorners();
    const glm::vec2 low(corners[0]), high(corners[2]);
    return low + (glm::vec2(cell) + 0.5f) / glm::vec2(FortDraft::cGridWidth, FortDraft::cGridDepth) * (high - low);
}

void FortEditor::Update() {
    if (!mBuilt)
        return;
    Layout();
    if ((!mPreview || mReframe) && LevelShown())
        ShowPreview();
    // The mouse, or the first finger where touches do not come as the mouse.
    glm::vec2 pointer(Input::mousePosition());
    bool down = Input::GetMouseButtonDown(0), held = Input::GetMouseButton(0), up = Input::GetMouseButtonUp(0);
    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        pointer = touch.position;
        down = down || touch.phase == TouchPhase::Began;
        held = held || touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary;
        up = up || touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    }
    glm::ivec2 cell;
    if (down && CellAt(pointer, cell)) {
        mDragging = true;
        mDragFrom = mDragTo = cell;
        Refresh();
    } else if (mDragging && held) {
        if (CellAt(pointer, cell) && cell != mDragTo) {
            mDragTo = cell;
            Refresh();
        }
    }
    if (mDragging && up) {
        if (CellAt(pointer, cell))
            mDragTo = cell;
        mDragging = false;
        Apply(mDragFrom, mRemoving ? mDragFrom : mDragTo);
    }
}

void FortEditor::Refresh() {
    if (!mBuilt)
        return;
    const glm::ivec2 low = glm::min(mDragFrom, mDragTo), high = glm::max(mDragFrom, mDragTo);
    for (int z = 0; z < FortDraft::cGridDepth; ++z)
        for (int x = 0; x < FortDraft::cGridWidth; ++x) {
            Image* image = mCells[static_cast<size_t>(z * FortDraft::cGridWidth + x)].get();
            if (image == nullptr)
                continue;
            const FortDraft::Placed* placed = mDraft.At({x, z});
            glm::vec4 colour = (x + z) % 2 == 0 ? cGroundA : cGroundB;
            if (placed != nullptr)
                colour = PieceColour(placed->piece);
            if (mDragging && x >= low.x && x <= high.x && z >= low.y && z <= high.y)
                colour = glm::mix(colour, cDragColour, 0.7f);
            image->color = colour;
        }
    for (Ref<GameObject>& label : mLabels)
        if (label)
            Destroy(label.get());
    mLabels.clear();
    for (const FortDraft::Placed& placed : mDraft.pieces) {
        // A part on a platform covers the platform's mark with its own.
        if (placed.piece == Piece::Platform && std::any_of(mDraft.pieces.begin(), mDraft.pieces.end(), [&](const FortDraft::Placed& p) {
                return p.base > 0 && Footprints(p, placed);
            }))
            continue;
        GameObject& box = UiBuild::Box(mGrid->gameObject(), "Mark_" + placed.name, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f},
                                       glm::vec2(placed.corner) * cCell, glm::vec2(placed.span) * cCell);
        const std::string mark = placed.piece == Piece::Platform ? "P" : fmt::format("{}{}", cPieceMarks[IndexOf(placed.piece)], placed.height);
        Text& text = UiBuild::Label(box, mark, 26);
        text.bestFit = true;
        mLabels.emplace_back(&box);
    }
    for (size_t i = 0; i < mPieceButtons.size(); ++i)
        if (Button* button = mPieceButtons[i].get())
            UiBuild::Face(*button)->color = !mRemoving && FortDraft::cPieces[i] == mPiece ? cChosen : cPlain;
    for (size_t i = 0; i < mHeightButtons.size(); ++i)
        if (Button* button = mHeightButtons[i].get())
            UiBuild::Face(*button)->color = cHeights[i] == mHeight ? cChosen : cPlain;
    for (size_t i = 0; i < mMaterialButtons.size(); ++i)
        if (Button* button = mMaterialButtons[i].get())
            UiBuild::Face(*button)->color = mDraft.material == FortDraft::cMaterials[i] ? cChosen : cPlain;
    if (mRemoveButton)
        UiBuild::Face(*mRemoveButton)->color = mRemoving ? cRemoving : cPlain;
    if (mCount)
        mCount->SetText(fmt::format("{} / {} blocks", mDraft.BlockCount(), FortCode::cMaxBlocks));
}

void FortEditor::ShowPreview() {
    if (!gameObject().activeInHierarchy() || !LevelShown())
        return;
    mReframe = false;
    // The level's own structure makes way for the draft's, built where it stood.
    ModelContrller* current = ModelContrller::mInstance;
    if (current != nullptr && &current->gameObject() != mPreview.get())
        current->gameObject().SetActive(false);
    if (mPreview)
        Destroy(mPreview.get());
    GameObject* preview = GameObject::Create("FortPreview");
    mPreview = preview;
    if (mDraft.Problem().empty()) {
        LevelDescription fort = LevelDescription::Parse(mDraft.Describe());
        fort.KeepLayout();
        StructureBuilder::Build(*preview, fort);
    }
    // Framed into the view above the grid (beside it, sideways).
    if (Camera* camera = Camera::main())
        if (auto* framing = camera->gameObject().GetComponent<FortFraming>()) {
            const glm::vec2 size = gameObject().GetComponent<RectTransform>()->rect().size();
            if (size.x > size.y)
                framing->Refit({0.50f, 0.20f}, {0.96f, 0.84f});
            else
                framing->Refit({0.08f, 0.66f}, {0.92f, 0.86f});
        }
}

void FortEditor::RegisterType() {
    TypeRegistry::Register<FortEditor>("FortEditor").Field("mToast", &FortEditor::mToast);
    UiCalls::Register("FortEditor.ShowPanel", &FortEditor::ShowPanel);
    UiCalls::Register("FortEditor.ShotPanel", &FortEditor::ShotPanel);
}

} // namespace bf
