#include "app/LevelsSheet.h"

#include "app/App.h"
#include "app/LevelTrial.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Font.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "structure/LevelDescription.h"
#include "structure/ModelContrller.h"
#include "structure/StructureBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace bf::app {
namespace {

// Pictures are drawn at the screen's size and shrunk by this much on the sheet.
constexpr int cShrink = 2;
constexpr int cGap = 8;
constexpr int cCaptionHeight = 58;
constexpr float cTitleSize = 21.0f;
constexpr float cDetailSize = 17.0f;
const glm::u8vec4 cBackground{32, 36, 40, 255};
const glm::u8vec4 cTitleColour{245, 245, 240, 255};
const glm::u8vec4 cDetailColour{190, 196, 204, 255};

struct Picture {
    PixelImage image;
    SheetCell caption;
};

PixelImage Shrunk(const PixelImage& source) {
    PixelImage out;
    out.width = source.width / cShrink;
    out.height = source.height / cShrink;
    out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < cShrink; ++dy)
                    for (int dx = 0; dx < cShrink; ++dx)
                        sum += source.At(x * cShrink + dx, y * cShrink + dy)[c];
                out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)] =
                    static_cast<uint8_t>(sum / (cShrink * cShrink));
            }
    return out;
}

void Blend(PixelImage& image, int x, int y, glm::u8vec4 colour, float coverage) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || coverage <= 0.0f)
        return;
    uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
    float a = std::min(1.0f, coverage) * (static_cast<float>(colour.a) / 255.0f);
    for (int c = 0; c < 3; ++c)
        p[c] = static_cast<uint8_t>(std::lround(static_cast<float>(p[c]) * (1.0f - a) + static_cast<float>(colour[c]) * a));
    p[3] = 255;
}

float Coverage(const Font& font, glm::vec2 atlas) {
    const std::vector<uint8_t>& pixels = font.atlasPixels();
    const int size = Font::cAtlasSize;
    glm::vec2 at = atlas * static_cast<float>(size) - 0.5f;
    int x0 = static_cast<int>(std::floor(at.x)), y0 = static_cast<int>(std::floor(at.y));
    float fx = at.x - static_cast<float>(x0), fy = at.y - static_cast<float>(y0);
    auto texel = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= size || y >= size)
            return 0.0f;
        return static_cast<float>(pixels[static_cast<size_t>(y) * size + static_cast<size_t>(x)]) / 255.0f;
    };
    float bottom = texel(x0, y0) * (1.0f - fx) + texel(x0 + 1, y0) * fx;
    float top = texel(x0, y0 + 1) * (1.0f - fx) + texel(x0 + 1, y0 + 1) * fx;
    return bottom * (1.0f - fy) + top * fy;
}

// One line of text centred on `centreX`, its baseline at `baseline` (pixels from the bottom).
void DrawLine(PixelImage& image, const std::string& text, float centreX, float baseline, float pixelHeight, glm::u8vec4 colour) {
    const Font& font = Font::Default();
    if (font.atlasPixels().empty())
        return;
    const float scale = pixelHeight / Font::cBakeSize;
    float pen = centreX - font.MeasureLine(text) * scale * 0.5f;
    for (uint32_t code : Font::DecodeUtf8(text)) {
        const Font::Glyph& glyph = font.GetGlyph(code);
        const glm::vec2 origin(pen + glyph.offset.x * scale, baseline + glyph.offset.y * scale);
        const glm::vec2 size = glyph.size * scale;
        for (int y = static_cast<int>(std::floor(origin.y)); y < static_cast<int>(std::ceil(origin.y + size.y)); ++y)
            for (int x = static_cast<int>(std::floor(origin.x)); x < static_cast<int>(std::ceil(origin.x + size.x)); ++x) {
                glm::vec2 t((static_cast<float>(x) + 0.5f - origin.x) / size.x, (static_cast<float>(y) + 0.5f - origin.y) / size.y);
                if (t.x < 0.0f || t.y < 0.0f || t.x > 1.0f || t.y > 1.0f)
                    continue;
                Blend(image, x, y, colour, Coverage(font, glyph.uvMin + t * (glyph.uvMax - glyph.uvMin)));
            }
        pen += glyph.advance * scale;
    }
}

PixelImage Compose(const std::vector<Picture>& pictures, int columns) {
    const int cellWidth = pictures.front().image.width;
    const int cellHeight = pictures.front().image.height + cCaptionHeight;
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    PixelImage sheet;
    sheet.width = columns * cellWidth + (columns + 1) * cGap;
    sheet.height = rows * cellHeight + (rows + 1) * cGap;
    sheet.rgba.resize(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 4);
    for (size_t i = 0; i < sheet.rgba.size(); i += 4)
        std::copy(&cBackground[0], &cBackground[0] + 4, &sheet.rgba[i]);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const int left = cGap + column * (cellWidth + cGap);
        // Rows run top down on the sheet; the pixels bottom up.
        const int bottom = sheet.height - (cGap + row * (cellHeight + cGap)) - cellHeight;
        const PixelImage& image = pictures[i].image;
        for (int y = 0; y < std::min(image.height, cellHeight - cCaptionHeight); ++y)
            for (int x = 0; x < std::min(image.width, cellWidth); ++x) {
                glm::u8vec4 p = image.At(x, y);
                uint8_t* q = &sheet.rgba[(static_cast<size_t>(bottom + cCaptionHeight + y) * static_cast<size_t>(sheet.width) +
                                          static_cast<size_t>(left + x)) * 4];
                q[0] = p.r, q[1] = p.g, q[2] = p.b, q[3] = 255;
            }
        const float centre = static_cast<float>(left) + static_cast<float>(cellWidth) * 0.5f;
        DrawLine(sheet, pictures[i].caption.title, centre, static_cast<float>(bottom + cCaptionHeight) - 24.0f, cTitleSize, cTitleColour);
        DrawLine(sheet, pictures[i].caption.detail, centre, static_cast<float>(bottom) + 10.0f, cDetailSize, cDetailColour);
    }
    return sheet;
}

PixelImage Snapshot() {
    Renderer* renderer = Renderer::Current();
    if (renderer == nullptr || renderer->isNull())
        throw std::runtime_error("the sheet needs rendering, and this session has none");
    return Shrunk(renderer->RenderToPixels());
}

// "12  Great pyramid" for Level_12: the number the player knows the level by.
std::string TitleOf(const std::string& level) {
    const ModelContrller* model = ModelContrller::mInstance;
    const StructureBuilder* builder = model != nullptr ? model->GetComponent<StructureBuilder>() : nullptr;
    const size_t digits = level.find_first_of("0123456789");
    const std::string number = digits == std::string::npos ? level : std::to_string(std::stoi(level.substr(digits)));
    return fmt::format("{}  {}", number, builder != nullptr ? builder->mLevel.title : std::string("(no structure)"));
}

int ParOf() {
    const ModelContrller* model = ModelContrller::mInstance;
    const StructureBuilder* builder = model != nullptr ? model->GetComponent<StructureBuilder>() : nullptr;
    return builder != nullptr ? builder->mLevel.par : 0;
}

} // namespace

void LevelsSheet::Write(const std::filesystem::path& file, const std::vector<std::string>& levels, const Options& options, bool fall) {
    Options headless = options;
    headless.headless = true;
    headless.offscreen = false;
    Options shown = options;
    shown.headless = false;
    shown.offscreen = true;

    std::vector<Picture> pictures;
    int columns = cColumns;
    if (!fall) {
        // The best shots replay every level many times: headless, where no frame is drawn.
        std::vector<float> best;
        for (const std::string& level : levels) {
            Session session(headless);
            best.push_back(BestShot::Find(level).best);
        }
        Session session(shown);
        for (size_t i = 0; i < levels.size(); ++i) {
            SceneManager::LoadSceneNow(levels[i]);
            session.engine().Frame();
            session.engine().Frame();
            Picture picture{Snapshot(), {TitleOf(levels[i]), fmt::format("par {}   best shot {:.2f}", ParOf(), best[i])}};
            pictures.push_back(std::move(picture));
        }
    } else {
        columns = 1 + static_cast<int>(std::size(cFallMoments));
        Session session(shown);
        // Four pictures of some five hundred frames: only those are drawn.
        Renderer::Current()->drawEveryFrame = false;
        for (size_t i = 0; i < levels.size(); ++i) {
            std::string title;
            size_t next = 0;
            auto watch = [&](float seconds) {
                if (seconds == 0.0f) {
                    title = TitleOf(levels[i]);
                    pictures.push_back({Snapshot(), {title, "before the shot"}});
                } else if (next < std::size(cFallMoments) && seconds + 1e-4f >= cFallMoments[next]) {
                    pictures.push_back({Snapshot(), {title, fmt::format("{:g} s after the blast", cFallMoments[next])}});
                    ++next;
                }
            };
            const size_t first = pictures.size();
            if (!WatchFirstShot(levels[i], watch))
                pictures.resize(first); // nothing to aim at: leave the level out
            while (pictures.size() % static_cast<size_t>(columns) != 0)
                pictures.push_back({pictures.back().image, {title, "(no blast)"}});
        }
    }
    if (pictures.empty())
        throw std::runtime_error("no level could be drawn");
    Compose(pictures, columns).WritePng(file);
}

} // namespace bf::app
