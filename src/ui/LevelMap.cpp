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
#include "ui/LevelMapCell.h"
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
}

} // namespace bf
