#pragma once

#include <filesystem>
#include <string>

namespace bf {

struct PixelImage;

/// A saved replay as a short picture sequence: `replays/<date and time>/frame_000.png` and on
/// in the data folder, at most `cMaxFrames` pictures spread evenly over the shot.
class ReplayFrames {
public:
    /// Pictures one saved replay holds at most.
    static constexpr int cMaxFrames = 48;
    /// Closest spacing of two pictures, in seconds of the shot.
    static constexpr float cMinSpacing = 1.0f / 30.0f;

    /// Plans the pictures of a shot `seconds` long, into a new folder under `dataFolder`.
    ReplayFrames(const std::filesystem::path& dataFolder, float seconds);

    /// True when the picture of `seconds` after the release is due and the budget allows it.
    bool Due(float seconds) const;
    /// Writes the next picture; throws std::runtime_error naming the file on failure.
    void Write(const PixelImage& image);

    int count() const { return mCount; }
    const std::filesystem::path& folder() const { return mFolder; }

    /// `replays/<stamp>` under `dataFolder`, with `_2`, `_3`... when that one is taken.
    static std::filesystem::path NewFolder(const std::filesystem::path& dataFolder, const std::string& stamp);
    /// The local date and time as a folder name, e.g. `2026_12_23_19_20_05`.
    static std::string Stamp();

private:
    std::filesystem::path mFolder;
    float mSpacing = cMinSpacing;
    int mCount = 0;
};

} // namespace bf
