#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

/// The UI font: DejaVu Sans baked with stb_truetype into a one-channel atlas at start.
/// Missing glyphs draw as a hollow box.
class Font {
public:
    static constexpr int cAtlasSize = 1024;
    /// Pixel height the glyphs are baked at; texts are scaled from it.
    static constexpr float cBakeSize = 56.0f;

    struct Glyph {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f}; ///< atlas coordinates, (0, 0) at the bottom left
        glm::vec2 offset{0.0f};  ///< bottom-left corner of the quad from the pen, y up, bake pixels
        glm::vec2 size{0.0f};    ///< quad size in bake pixels
        float advance = 0.0f;    ///< pen advance in bake pixels
    };

    /// Where the font file is read from (default /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf,
    /// or BREAKFORT_FONT when set). Takes effect before the first use.
    static void SetPath(const std::filesystem::path& path);
    static std::filesystem::path path();
    /// The baked font; a missing file is logged and every glyph draws as a box.
    static const Font& Default();

    /// The glyph of a code point (the box for one not in the atlas).
    const Glyph& GetGlyph(uint32_t codePoint) const;
    bool HasGlyph(uint32_t codePoint) const;
    /// Ascent, descent (negative) and line gap in bake pixels.
    float ascent() const { return mAscent; }
    float descent() const { return mDescent; }
    float lineGap() const { return mLineGap; }
    bool loaded() const { return mLoaded; }
    /// One-channel coverage; row 0 is texture v = 0.
    const std::vector<uint8_t>& atlasPixels() const { return mPixels; }

    /// Width in bake pixels of one line of UTF-8 text.
    float MeasureLine(std::string_view utf8) const;
    /// Decodes UTF-8; invalid bytes become U+FFFD.
    static std::vector<uint32_t> DecodeUtf8(std::string_view utf8);

private:
    Font();
    std::vector<uint8_t> mPixels;
    std::vector<std::pair<uint32_t, Glyph>> mGlyphs; // sorted by code point
    Glyph mBox;
    float mAscent = 44.0f;
    float mDescent = -12.0f;
    float mLineGap = 0.0f;
    bool mLoaded = false;
};

} // namespace bf
