/*
 * Checks the on-disk store of synthesised clips, first by itself and then behind the clip library.
 * The direct tests save samples under a key, alter the key or the file's bytes, and expect a load
 * to come back empty for anything but an exact match. The library tests put a good or a damaged
 * file in place before registering a recipe, then count whether the recipe ran.
 */
#include "engine/audio/AudioClips.h"
#include "engine/audio/ClipCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace bf {
namespace {

// Each test has its own folder, named after the test and the process id so that runs side by side
// don't share files. TearDown also clears the library's cache folder, which is static and would
// otherwise still point at the deleted one.
class ClipCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        mFolder = std::filesystem::temp_directory_path() /
                  ("bf-clips-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                   std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
    }
    void TearDown() override {
        AudioClips::SetCacheFolder({});
        std::filesystem::remove_all(mFolder);
    }
    // Puts raw bytes where Load looks for the clip, bypassing Save, so a test can plant any
    // damage.
    void Write(const std::string& id, const std::string& bytes) const {
        std::filesystem::create_directories(mFolder);
        std::ofstream(ClipCache::FileFor(mFolder, id), std::ios::binary) << bytes;
    }
    std::filesystem::path mFolder;
};

const std::vector<float> cSamples = {0.0f, 0.5f, -0.25f, 1.0f};

// The key depends on both the id and the recipe version, so changing either one makes a kept file
// miss.
TEST_F(ClipCacheTest, SamplesComeBackUnderTheirKeyOnly) {
    uint64_t key = ClipCache::Key("boom", 1);
    ASSERT_TRUE(ClipCache::Save(mFolder, "boom", key, cSamples));
    EXPECT_EQ(ClipCache::Load(mFolder, "boom", key), cSamples);
    EXPECT_FALSE(ClipCache::Load(mFolder, "boom", ClipCache::Key("boom", 2))) << "a new recipe version makes it anew";
    EXPECT_NE(ClipCache::Key("boom", 1), ClipCache::Key("bang", 1));
    EXPECT_FALSE(ClipCache::Load(mFolder, "bang", key)) << "no file";
}

TEST_F(ClipCacheTest, DamagedFilesReadAsAbsent) {
    uint64_t key = ClipCache::Key("boom", 1);
    ASSERT_TRUE(ClipCache::Save(mFolder, "boom", key, cSamples));
    std::filesystem::path file = ClipCache::FileFor(mFolder, "boom");
    std::string whole;
    {
        std::ifstream in(file, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string flipped = whole;
    // Flips one bit of the last byte. The length stays right, so only a check of the contents can
    // notice it.
    flipped.back() = static_cast<char>(flipped.back() ^ 0x40);
    const Case cases[] = {{"empty", ""},
                          {"cut short", whole.substr(0, whole.size() - 3)},
                          {"one byte changed", flipped},
                          {"trailing bytes", whole + "x"},
                          {"not a clip", std::string(64, 'z')}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("boom", c.bytes);
        EXPECT_FALSE(ClipCache::Load(mFolder, "boom", key));
    }
}

// A clip long enough for the checksum's word-wise body: a change anywhere in a word shows.
TEST_F(ClipCacheTest, AnyChangedByteOfALongClipReadsAsAbsent) {
    std::vector<float> samples(1000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(i % 37) / 37.0f - 0.5f;
    uint64_t key = ClipCache::Key("long", 1);
    ASSERT_TRUE(ClipCache::Save(mFolder, "long", key, samples));
    ASSERT_EQ(ClipCache::Load(mFolder, "long", key), samples);
    std::string whole;
    {
        std::ifstream in(ClipCache::FileFor(mFolder, "long"), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The samples sit at the end of the file, so whatever precedes their 4000 bytes is the header.
    const size_t header = whole.size() - samples.size() * sizeof(float);
    // Offsets into the sample bytes, from the very first to the very last (3999), with both ends
    // of the first eight-byte word among them. Each round starts from the whole file, so exactly
    // one byte differs.
    for (size_t at : {size_t{0}, size_t{7}, size_t{31}, size_t{2000}, size_t{3999}}) {
        SCOPED_TRACE(at);
        std::string changed = whole;
        changed[header + at] = static_cast<char>(changed[header + at] ^ 0x80);
        Write("long", changed);
        EXPECT_FALSE(ClipCache::Load(mFolder, "long", key));
    }
}

TEST_F(ClipCacheTest, TheLibraryReadsAKeptClipInsteadOfMakingIt) {
    // Static so that the recipe can count without a capture, and so that the counter outlives the
    // test as the registration may.
    static std::atomic<int> made{0};
    // Saved with version 3, the same as the registration below; another version would give another
    // key and the recipe would run.
    ASSERT_TRUE(ClipCache::Save(mFolder, "cache_probe_kept", ClipCache::Key("cache_probe_kept", 3), cSamples));
    AudioClips::SetCacheFolder(mFolder);
    AudioClips::RegisterRecipe("cache_probe_kept", [] { ++made; return std::vector<float>{0.1f}; }, 3);
    AudioClipPtr clip = AudioClips::Get("cache_probe_kept");
    EXPECT_EQ(clip->samples(), cSamples);
    EXPECT_EQ(made.load(), 0);
}

TEST_F(ClipCacheTest, ACorruptKeptClipIsMadeAgainAndRewritten) {
    static std::atomic<int> made{0};
    Write("cache_probe_corrupt", "garbage");
    AudioClips::SetCacheFolder(mFolder);
    AudioClips::RegisterRecipe("cache_probe_corrupt", [] { ++made; return cSamples; }, 1);
    EXPECT_EQ(AudioClips::Get("cache_probe_corrupt")->samples(), cSamples);
    EXPECT_EQ(made.load(), 1);
    // Loading straight from disk shows that the garbage was replaced by a valid file, not just
    // bypassed in memory.
    EXPECT_EQ(ClipCache::Load(mFolder, "cache_probe_corrupt", ClipCache::Key("cache_probe_corrupt", 1)), cSamples);
}

} // namespace
} // namespace bf
