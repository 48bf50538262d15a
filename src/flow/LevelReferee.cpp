#include "flow/LevelReferee.h"

namespace bf {

LevelReferee& LevelReferee::Current() {
    static LevelReferee referee;
    return referee;
}

float LevelReferee::Progress(int blocks, int standing) {
    // Kept in float on purpose: with 25 blocks, 15 fallen stay just short of a full bar.
    float fallen = static_cast<float>(blocks - standing);
    float needed = static_cast<float>(blocks) * cWinShare;
    return fallen / needed;
}

int LevelReferee::Stars(int shots, int par) {
    if (shots <= par)
        return 3;
    if (shots <= par + 2)
        return 2;
    return 1;
}

void LevelReferee::BeginStructure(const void* structure, int blocks, int par) {
    mStructure = structure;
    mBlocks = blocks;
    mStanding = blocks;
    mPar = par;
}

void LevelReferee::Standing(const void* structure, int standing) {
    if (structure == mStructure)
        mStanding = standing;
}

void LevelReferee::EndStructure(const void* structure) {
    if (structure != mStructure || structure == nullptr)
        return;
    mStructure = nullptr;
    mBlocks = mStanding = mPar = 0;
}

float LevelReferee::Progress() const { return HasStructure() ? Progress(mBlocks, mStanding) : 0.0f; }

} // namespace bf
