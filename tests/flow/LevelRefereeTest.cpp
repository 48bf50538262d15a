#include "flow/LevelReferee.h"

#include <gtest/gtest.h>

using namespace bf;

namespace {

TEST(LevelReferee, TheNextLevelsStructureTakesOverAndTheLastOnesGoingChangesNothing) {
    LevelReferee referee;
    int last = 0, next = 0;
    referee.BeginStructure(&last, 10, 3);
    referee.Standing(&last, 4);
    EXPECT_GE(referee.Progress(), 1.0f);

    // A reload: the new structure starts while the old one is still there, then the old one goes.
    referee.BeginStructure(&next, 25, 5);
    referee.Standing(&last, 0);
    referee.EndStructure(&last);
    EXPECT_TRUE(referee.HasStructure());
    EXPECT_EQ(referee.StandingBlocks(), 25);
    EXPECT_EQ(referee.Par(), 5);
    EXPECT_EQ(referee.Progress(), 0.0f);

    referee.EndStructure(&next);
    EXPECT_FALSE(referee.HasStructure());
    EXPECT_EQ(referee.Progress(), 0.0f) << "no structure, an empty bar";
    EXPECT_EQ(referee.Stars(), 0);
}

TEST(LevelReferee, ShotsCountAgainstParAndTheOutcomeLastsUntilTheNextLevelLoads) {
    LevelReferee referee;
    int structure = 0;
    referee.BeginStructure(&structure, 10, 2);
    referee.BeginShots();
    struct Case {
        const char* name;
        int shots;
        int stars;
    };
    for (Case c : {Case{"at par", 2, 3}, Case{"two over", 4, 2}, Case{"three over", 5, 1}}) {
        SCOPED_TRACE(c.name);
        while (referee.Shots() < c.shots)
            referee.ShotFired();
        EXPECT_EQ(referee.Stars(), c.stars);
    }

    referee.Lose();
    referee.Resume(); // a rescue
    EXPECT_FALSE(referee.Lost());
    referee.Lose();
    referee.Win();
    referee.BeginStructure(&structure, 10, 2); // the next level's structure starts
    EXPECT_TRUE(referee.Won()) << "won until the level has loaded";
    referee.BeginShots();
    EXPECT_FALSE(referee.Lost()) << "a new shot controller has lost nothing";
    EXPECT_EQ(referee.Shots(), 0);
    referee.ClearOutcome();
    EXPECT_FALSE(referee.Won());
}

} // namespace
