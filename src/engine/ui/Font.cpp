#include "engine/ui/Font.h"

#include <cstdlib>

namespace bf {

namespace {
std::filesystem::path& FontPath() {
    static std::filesystem::path p = [] {
        const char* env = std::getenv("BREAKFORT_FONT");
        return std::filesystem::path(env != nullptr && *env != '\0' ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    }();
    return p;
}
} // namespace

void Font::SetPath(const std::filesystem::path& path) { FontPath() = path; }
std::filesystem::path Font::path() { return FontPath(); }

Font::Font() { mPixels.assign(static_cast<size_t>(cAtlasSize) * cAtlasSize, 0); }

const Font& Font::Default() {
    static Font font;
    return font;
}

const Font::Glyph& Font::GetGlyph(uint32_t codePoint) const { return mBox; }
bool Font::HasGlyph(uint32_t codePoint) const { return false; }
float Font::MeasureLine(std::string_view utf8) const { return 0.0f; }
std::vector<uint32_t> Font::DecodeUtf8(std::string_view utf8) { return {}; }

} // namespace bf
