#include "ui/LevelMap.h"

#include "data/Account.h"
#include "data/StarRecord.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/MainUI.h"
#include "data/DailyStars.h"
#include "structure/DailyFort.h"
#include "structure/FortPlay.h"
#include "structure/LevelDescription.h"
#include "structure/SavedForts.h"
#include "ui/FortEditor.h"
#include "ui/LevelMapCell.h"
#include "ui/UiBuild.h"
#include "ui/UiCalls.h"

#include <fmt/format.h>

#include <algorithm>

namespace bf {
namespace {

// Where cell `index` (0-based) sits in the grid: the rows wind, so the path never jumps.
glm::ivec2 GridPlace(int index, int columns) {
    int row = index / columns;
    int column = index % columns;
    if (row % 2 == 1)
        column = columns - 1 - column;
    return {column, row};
}

} // namespace

int LevelMap::CellOf(int level) { return (level - 1) % cLevels + 1; }

void LevelMap::Awake() { Build(); }

void LevelMap::Build() {
    if (!mCells.empty() || !mCellTemplate || !mMap)
        return;
    const int columns = std::max(mColumns, 1);
    auto centre = [&](int index, glm::vec2 cellSize) {
        glm::ivec2 place = GridPlace(index, columns);
        return glm::vec2(cellSize.x * 0.5f + static_cast<float>(place.x) * mCellSpacing.x,
                         -(cellSize.y * 0.5f + static_cast<float>(place.y) * mCellSpacing.y));
    };
    // The path goes in first, so the cells are drawn over its ends.
    std::vector<GameObject*> pieces;
    for (int i = 0; i + 1 < cLevels; ++i)
        pieces.push_back(RectTransform::CreateObject(fmt::format("Path_{:02d}", i + 1), &mMap->transform()));
    glm::vec2 cellSize{0.0f};
    for (int i = 0; i < cLevels; ++i) {
        GameObject* object = Instantiate(mCellTemplate, &mMap->transform());
        object->SetName(fmt::format("Level_{:02d}", i + 1));
        auto* rect = object->GetComponent<RectTransform>();
        cellSize = rect->sizeDelta();
        rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition(centre(i, cellSize));
        mCells.emplace_back(object->GetComponent<LevelMapCell>());
        if (auto* button = object->GetComponent<Button>())
            button->onClick.AddListener([this, cell = i + 1] { OnClickCell(cell); });
    }
    for (int i = 0; i + 1 < cLevels; ++i) {
        glm::vec2 from = centre(i, cellSize);
        glm::vec2 to = centre(i + 1, cellSize);
        auto* rect = pieces[static_cast<size_t>(i)]->GetComponent<RectTransform>();
        rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect->SetAnchoredPosition((from + to) * 0.5f);
        glm::vec2 span = glm::abs(to - from);
        rect->SetSizeDelta({std::max(span.x, mPathWidth), std::max(span.y, mPathWidth)});
        auto* image = pieces[static_cast<size_t>(i)]->AddComponent<Image>();
        image->raycastTarget = false;
        mPaths.emplace_back(image);
    }
    BuildFortRow();
}

void LevelMap::BuildFortRow() {
    // Under the map, over the hint: the day's fort, a page of saved forts and the editor.
    GameObject& row = UiBuild::Box(gameObject(), "Forts", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 206.0f}, {680.0f, 100.0f});
    constexpr float cGap = 8.0f, cEnd = 128.0f, cMore = 44.0f;
    constexpr float cTile = (680.0f - 2.0f * cEnd - cMore - (cFortTiles + 2) * cGap) / cFortTiles;
    Button& daily = UiBuild::CaptionButton(row, "Daily", "", {0.0f, 0.0f}, {cEnd, 100.0f}, 30, [this] { OnClickDaily(); });
    UiBuild::Face(daily)->color = {0.961f, 0.620f, 0.043f, 1.0f};
    mDailyText = daily.gameObject().transform().Find("Caption")->gameObject().GetComponent<Text>();
    float x = cEnd + cGap;
    for (int i = 0; i < cFortTiles; ++i, x += cTile + cGap) {
        Button& tile = UiBuild::CaptionButton(row, fmt::format("Fort_{}", i + 1), "", {x, 0.0f}, {cTile, 100.0f}, 24,
                                              [this, i] { OnClickFort(i); });
        UiBuild::Face(tile)->color = {0.231f, 0.510f, 0.965f, 1.0f};
        mFortTiles.emplace_back(&tile.gameObject());
        mFortTexts.emplace_back(tile.gameObject().transform().Find("Caption")->gameObject().GetComponent<Text>());
    }
    Button& more = UiBuild::CaptionButton(row, "MoreForts", "\u2192", {x, 0.0f}, {cMore, 100.0f}, 34, [this] { OnClickMoreForts(); });
    UiBuild::Face(more)->color = {0.278f, 0.333f, 0.412f, 1.0f};
    mMoreForts = &more.gameObject();
    Button& make = UiBuild::CaptionButton(row, "MakeFort", "MAKE A\nFORT", {680.0f - cEnd, 0.0f}, {cEnd, 100.0f}, 26,
                                          [this] { OnClickMakeFort(); });
    UiBuild::Face(make)->color = {0.133f, 0.545f, 0.133f, 1.0f};
}

void LevelMap::OnClickMoreForts() {
    ++mFortPage;
    Refresh();
}

void LevelMap::ShowPanel() {
    Refresh();
    ShowIdleHint();
    gameObject().SetActive(true);
}

void LevelMap::ShotPanel() {
    CancelInvoke(&LevelMap::ShowIdleHint);
    gameObject().SetActive(false);
}

void LevelMap::Refresh() {
    // A map never opened has not woken yet.
    Build();
    const int saved = std::max(Account::Int("Account.Level", 1), 1);
    const int current = CellOf(saved);
    const std::string record = Account::Text(std::string("Account.") + StarRecord::cKey);
    int total = 0;
    for (int cell = 1; cell <= static_cast<int>(mCells.size()); ++cell) {
        LevelMapCell* entry = mCells[static_cast<size_t>(cell - 1)].get();
        if (entry == nullptr)
            continue;
        // Once the cycle has come round, every level is reached and the furthest one is played
        // on its scene's cell.
        LevelMapCell::State state = cell == current ? LevelMapCell::State::Current
                                    : cell < saved  ? LevelMapCell::State::Reached
                                                    : LevelMapCell::State::Locked;
        entry->Show(cell == current ? saved : cell, state, StarRecord::Best(record, cell));
        total += entry->mStars;
    }
    for (size_t i = 0; i < mPaths.size(); ++i)
        if (Image* piece = mPaths[i].get())
            piece->color = static_cast<int>(i) + 2 <= saved ? mPathLitColor : mPathDimColor;
    if (mStarTotalText)
        mStarTotalText->SetText(fmt::format("{} / {}", total, cLevels * StarRecord::cMaxStars));
    const int daily = DailyStars::Best(Account::Text(std::string("Account.") + DailyStars::cKey), DailyFort::Today());
    if (mDailyText) {
        std::string stars;
        for (int i = 0; i < StarRecord::cMaxStars; ++i)
            stars += i < daily ? "\u2605" : "\u2606";
        mDailyText->SetText("DAILY\n" + stars);
    }
    mFortFiles.clear();
    const std::vector<SavedForts::Entry> forts = SavedForts::Load();
    const int pages = std::max(1, (static_cast<int>(forts.size()) + cFortTiles - 1) / cFortTiles);
    mFortPage = mFortPage % pages;
    for (size_t i = 0; i < mFortTiles.size(); ++i) {
        GameObject* tile = mFortTiles[i].get();
        const size_t index = static_cast<size_t>(mFortPage * cFortTiles) + i;
        if (tile == nullptr)
            continue;
        tile->SetActive(index < forts.size());
        mFortFiles.push_back(index < forts.size() ? forts[index].file : "");
        if (index < forts.size())
            if (Text* text = mFortTexts[i].get())
                text->SetText(fmt::format("FORT {}\npar {}", index + 1, forts[index].level.value("par", 1)));
    }
    if (mMoreForts)
        mMoreForts->SetActive(pages > 1);
}

void LevelMap::Hint(const std::string& text) {
    if (mHintText)
        mHintText->SetText(text);
    CancelInvoke(&LevelMap::ShowIdleHint);
    Invoke(&LevelMap::ShowIdleHint, cHintSeconds);
}

void LevelMap::OnClickDaily() {
    const std::string today = DailyFort::Today();
    std::shared_ptr<const LevelDescription> fort = FortPlay::Daily(today);
    if (fort == nullptr) {
        Hint("Today's fort comes with the next start of the game");
        return;
    }
    ShotPanel();
    if (!FortPlay::Play(*fort, FortPlay::Kind::Daily, today))
        Hint("The day's fort cannot be played now");
}

void LevelMap::OnClickFort(int index) {
    if (index < 0 || static_cast<size_t>(index) >= mFortFiles.size() || mFortFiles[static_cast<size_t>(index)].empty())
        return;
    const std::string file = mFortFiles[static_cast<size_t>(index)];
    for (const SavedForts::Entry& entry : SavedForts::Load())
        if (entry.file == file) {
            LevelDescription fort = LevelDescription::Parse(entry.level);
            fort.KeepLayout();
            ShotPanel();
            FortPlay::Play(fort, FortPlay::Kind::Saved, file);
            return;
        }
    Hint("That fort is gone from the data folder");
}

void LevelMap::OnClickMakeFort() {
    if (FortEditor::mInstance == nullptr)
        return;
    ShotPanel();
    FortEditor::mInstance->ShowPanel();
}

void LevelMap::OnClickCell(int cell) {
    if (cell < 1 || cell > static_cast<int>(mCells.size()) || !mCells[static_cast<size_t>(cell - 1)])
        return;
    const LevelMapCell& entry = *mCells[static_cast<size_t>(cell - 1)];
    if (entry.mState == LevelMapCell::State::Locked) {
        if (mHintText)
            mHintText->SetText(fmt::format("Level {} is locked. Play on from level {}!", entry.mLevel,
                                           Account::Int("Account.Level", 1)));
        CancelInvoke(&LevelMap::ShowIdleHint);
        Invoke(&LevelMap::ShowIdleHint, cHintSeconds);
        return;
    }
    MainUI* flow = MainUI::mInstance;
    if (flow == nullptr)
        return;
    ShotPanel();
    // A level chosen on the map ends a fort's play.
    FortPlay::Finish(false);
    flow->PlayLevel(entry.mLevel);
}

void LevelMap::ShowIdleHint() {
    if (mHintText)
        mHintText->SetText(mIdleHint);
}

void LevelMap::RegisterType() {
    TypeRegistry::Register<LevelMap>("LevelMap")
        .Field("mCellTemplate", &LevelMap::mCellTemplate)
        .Field("mMap", &LevelMap::mMap)
        .Field("mStarTotalText", &LevelMap::mStarTotalText)
        .Field("mHintText", &LevelMap::mHintText)
        .Field("mIdleHint", &LevelMap::mIdleHint)
        .Field("mColumns", &LevelMap::mColumns)
        .Field("mCellSpacing", &LevelMap::mCellSpacing)
        .Field("mPathWidth", &LevelMap::mPathWidth)
        .Field("mPathLitColor", &LevelMap::mPathLitColor)
        .Field("mPathDimColor", &LevelMap::mPathDimColor);
    UiCalls::Register("LevelMap.ShowPanel", &LevelMap::ShowPanel);
    UiCalls::Register("LevelMap.ShotPanel", &LevelMap::ShotPanel);
    UiCalls::Register("LevelMap.OnClickCell", &LevelMap::OnClickCell);
    UiCalls::Register("LevelMap.OnClickMakeFort", &LevelMap::OnClickMakeFort);
}

} // namespace bf
