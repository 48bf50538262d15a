#pragma once

#include <filesystem>
#include <string>

namespace bf {

struct PixelImage;

/// A saved replay as a short picture sequence: `replays/<date and time>/frame_000.png` and on
/// in the data folder, at most `cMaxFrames` pictures spread evenly over the shot. The pictures
/// go into a hidden folder beside it, renamed into place by `Finish` once all are written, so
/// a failed or stopped save leaves nothing behind.
class ReplayFrames {
public:
    /// Pictures one saved replay holds at most.
    static constexpr int cMaxFrames = 48;
    /// Closest spacing of two pictures, in seconds of the shot.
    static constexpr float cMinSpacing = 1.0f / 30.0f;

    /// Plans the pictures of a shot `seconds` long, into a new folder under `dataFolder`.
    ReplayFrames(const std::filesystem::path& dataFolder, float seconds);
    /// Removes the pictures of a save that was not finished.
    ~ReplayFrames();
    ReplayFrames(const ReplayFrames&) = delete;
    ReplayFrames& operator=(const ReplayFrames&) = delete;

    /// True when the picture of `seconds` after the release is due and the budget allows it.
    bool Due(float seconds) const;
    /// Writes the next picture; throws std::runtime_error naming the file on failure
    /// (a `std::system_error` where the system refused it).
    void Write(const PixelImage& image);
    /// Moves the pictures written into `folder()` and removes the oldest replays beyond the
    /// newest `keep`. Throws `std::system_error` when the move fails (the pictures are removed).
    void Finish(int keep);

    int count() const { return mCount; }
    /// Where the replay lies once finished.
    const std::filesystem::path& folder() const { return mFolder; }
    /// Where the pictures are written until then.
    const std::filesystem::path& staging() const { return mStaging; }

    /// `replays/<stamp>` under `dataFolder`, with `_2`, `_3`... when that one is taken.
    static std::filesystem::path NewFolder(const std::filesystem::path& dataFolder, const std::string& stamp);
    /// The local date and time as a folder name, e.g. `2026_12_23_19_20_05`.
    static std::string Stamp();
    /// Removes the oldest saved replays under `dataFolder` (by their stamps) beyond the newest
    /// `keep`, and pictures of saves left unfinished by a crash; other files stay. Returns how
    /// many replays were removed.
    static int Prune(const std::filesystem::path& dataFolder, int keep);

private:
    std::filesystem::path mDataFolder;
    std::string mStamp;
    std::filesystem::path mFolder;
    std::filesystem::path mStaging;
    float mSpacing = cMinSpacing;
    int mCount = 0;
    bool mFinished = false;
};

} // namespace bf
