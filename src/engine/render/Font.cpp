#include "engine/render/Font.h"

#include "engine/core/Log.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace bf {

namespace {
std::filesystem::path& FontPath() {
    static std::filesystem::path p = [] {
        const char* env = std::getenv("BREAKFORT_FONT");
        return std::filesystem::path(env != nullptr && *env != '\0' ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    }();
    return p;
}

struct Range {
    uint32_t first;
    uint32_t last;
};
// Latin text, the typographic punctuation and the few symbols the game's labels use.
constexpr Range cRanges[] = {{0x20, 0x7E}, {0xA0, 0xFF}, {0x2013, 0x2026}, {0x2190, 0x2193}, {0x2605, 0x2606},
                             {0x266A, 0x266B}, {0x2713, 0x2715}};
constexpr int cPadding = 4;
} // namespace

void Font::SetPath(const std::filesystem::path& path) { FontPath() = path; }
std::filesystem::path Font::path() { return FontPath(); }

Font::Font() {
    const int size = cAtlasSize;
    mPixels.assign(static_cast<size_t>(size) * size, 0);

    // The box for missing glyphs sits in the top right corner of the atlas.
    const int bw = 28, bh = 40, bx = size - bw - 2, by = size - bh - 2;
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            if (x < 3 || x >= bw - 3 || y < 3 || y >= bh - 3)
                mPixels[static_cast<size_t>(by + y) * size + bx + x] = 255;
    mBox.uvMin = glm::vec2(bx, by + bh) / float(size);
    mBox.uvMax = glm::vec2(bx + bw, by) / float(size);
    mBox.offset = glm::vec2(4.0f, 0.0f);
    mBox.size = glm::vec2(bw, bh);
    mBox.advance = bw + 8.0f;

    std::ifstream in(path(), std::ios::binary);
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (file.empty() || stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)) == 0) {
        Log::Errorf("Cannot read the font {}; texts show as boxes", path().string());
        return;
    }
    float scale = stbtt_ScaleForPixelHeight(&info, cBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    mAscent = ascent * scale;
    mDescent = descent * scale;
    mLineGap = gap * scale;

    stbtt_pack_context pack;
    // Leave the box's corner free by packing into a slightly shorter atlas.
    if (stbtt_PackBegin(&pack, mPixels.data(), size, size - bh - 4, size, cPadding, nullptr) == 0) {
        Log::Error("Cannot pack the font atlas");
        return;
    }
    for (const Range& range : cRanges) {
        int count = static_cast<int>(range.last - range.first + 1);
        std::vector<stbtt_packedchar> chars(static_cast<size_t>(count));
        stbtt_PackFontRange(&pack, file.data(), 0, cBakeSize, static_cast<int>(range.first), count, chars.data());
        for (int i = 0; i < count; ++i) {
            const stbtt_packedchar& c = chars[static_cast<size_t>(i)];
            uint32_t code = range.first + static_cast<uint32_t>(i);
            if (c.x1 <= c.x0 && c.xadvance <= 0.0f)
                continue;
            if (code != ' ' && stbtt_FindGlyphIndex(&info, static_cast<int>(code)) == 0)
                continue;
            Glyph g;
            // Atlas rows run top down as stb writes them; row 0 is texture v = 0.
            g.uvMin = glm::vec2(c.x0, c.y1) / float(size);
            g.uvMax = glm::vec2(c.x1, c.y0) / float(size);
            g.offset = glm::vec2(c.xoff, -c.yoff2);
            g.size = glm::vec2(c.xoff2 - c.xoff, c.yoff2 - c.yoff);
            g.advance = c.xadvance;
            mGlyphs.emplace_back(code, g);
        }
    }
    stbtt_PackEnd(&pack);
    std::sort(mGlyphs.begin(), mGlyphs.end(), [](auto& a, auto& b) { return a.first < b.first; });
    mLoaded = true;
}

const Font& Font::Default() {
    static Font font;
    return font;
}

const Font::Glyph& Font::GetGlyph(uint32_t codePoint) const {
    auto it = std::lower_bound(mGlyphs.begin(), mGlyphs.end(), codePoint, [](const auto& e, uint32_t c) { return e.first < c; });
    return it != mGlyphs.end() && it->first == codePoint ? it->second : mBox;
}

bool Font::HasGlyph(uint32_t codePoint) const { return &GetGlyph(codePoint) != &mBox; }

float Font::MeasureLine(std::string_view utf8) const {
    float width = 0.0f;
    for (uint32_t c : DecodeUtf8(utf8))
        width += GetGlyph(c).advance;
    return width;
}

std::vector<uint32_t> Font::DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t code = extra == 0 ? b : (b & (0x3Fu >> extra));
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (c & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

} // namespace bf
