/*
 * Registers the game's sounds, loads them all and measures the samples, so that a clip that is
 * silent, too loud, broken or too short is caught without listening to it.
 */
#include "services/GameSounds.h"

#include "engine/audio/AudioClips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace bf {
namespace {

TEST(GameSounds, EverySoundOfTheGameIsSoundAudio) {
    GameSounds::Register();
    GameSounds::Register(); // again is harmless
    const std::vector<std::string> expected = {"burst",       "cannon_1",    "cannon_2", "chest_open", "coin",
                                               "explosion_1", "explosion_2", "explosion_3", "failure", "laser",
                                               "music_loop",  "pierce",      "rumble",   "ui_click",  "victory"};
    // Compares order as well as content, so a new sound has to be entered at its alphabetical
    // place. Registering twice must not list a name twice.
    EXPECT_EQ(AudioClips::Ids(), expected);
    AudioClips::LoadAll();
    for (const auto& id : expected) {
        SCOPED_TRACE(id);
        AudioClipPtr clip = AudioClips::Get(id);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), id);
        EXPECT_GT(clip->length(), 0.04f);
        float peak = 0.0f;
        double energy = 0.0;
        bool finite = true;
        for (float s : clip->samples()) {
            // Tracked separately because std::max keeps the old peak when it is given a NaN, so
            // the peak alone would hide one.
            finite = finite && std::isfinite(s);
            peak = std::max(peak, std::abs(s));
            energy += static_cast<double>(s) * s;
        }
        EXPECT_TRUE(finite);
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.5f) << "loud enough to be heard";
        // The mean square must exceed 0.0001, a level of about 0.01. A lone click passes the peak
        // check but not this one: one full sample among 20000 gives only 0.00005.
        EXPECT_GT(energy / static_cast<double>(clip->samples().size()), 1e-4);
        EXPECT_EQ(AudioClips::Get(id), clip) << "synthesised once";
    }
    const auto& music = AudioClips::Get("music_loop")->samples();
    EXPECT_GE(AudioClips::Get("music_loop")->length(), 15.0f) << "a loop long enough not to tire";
    EXPECT_LT(std::abs(music.back() - music.front()), 0.05f) << "the loop joins without a click";
    // Four pops have three gaps, 3 x 0.44 = 1.32 s, so a clip of that length would end just as the
    // last pop begins.
    EXPECT_GT(AudioClips::Get("burst")->length(), 1.32f) << "four pops, 0.44 s apart";
}

} // namespace
} // namespace bf
