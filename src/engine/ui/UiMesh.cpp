#include "engine/ui/UiMesh.h"

#include "engine/core/ColorBytes.h"
#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTraversal.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace bf {

void UiMesh::FillFrame(glm::ivec2 size, bool overlay, const std::string& overlayText, UiDrawList& out) {
    for (Canvas* canvas : Canvas::AllSorted())
        canvas->UpdateLayout();
    UiMesh mesh(std::move(out));
    mesh.Clear();
    mesh.AddCanvases();
    if (overlay) {
        float scale = std::max(1.0f, static_cast<float>(size.y) / 960.0f);
        mesh.AddRect(glm::vec2(0.0f, static_cast<float>(size.y) - 34.0f * scale), glm::vec2(static_cast<float>(size.x), static_cast<float>(size.y)),
                     glm::vec4(0.0f, 0.0f, 0.0f, 0.55f));
        mesh.AddLabel(overlayText, glm::vec2(8.0f * scale, static_cast<float>(size.y) - 30.0f * scale), 22.0f * scale,
                      glm::vec4(0.6f, 1.0f, 0.6f, 1.0f), false);
    }
    out = std::move(static_cast<UiDrawList&>(mesh));
}

void UiMesh::AddCanvases() {
    UiTraversal::VisitGraphics([this](Graphic& g) {
        if (auto* image = dynamic_cast<Image*>(&g))
            AddImage(*image);
        else if (auto* text = dynamic_cast<Text*>(&g))
            AddText(*text);
    });
}

void UiMesh::AddTriangle(const glm::mat4& m, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 ua, glm::vec2 ub,
                         glm::vec2 uc, glm::u8vec4 color, UiTexture texture) {
    vertices.push_back({glm::vec3(m * glm::vec4(a, 0.0f, 1.0f)), ua, color, texture});
    vertices.push_back({glm::vec3(m * glm::vec4(b, 0.0f, 1.0f)), ub, color, texture});
    vertices.push_back({glm::vec3(m * glm::vec4(c, 0.0f, 1.0f)), uc, color, texture});
}

void UiMesh::AddQuad(const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::u8vec4 color, UiTexture texture) {
    if (p1.x <= p0.x || p1.y <= p0.y)
        return;
    AddTriangle(m, p0, {p1.x, p0.y}, p1, uv0, {uv1.x, uv0.y}, uv1, color, texture);
    AddTriangle(m, p0, p1, {p0.x, p1.y}, uv0, uv1, {uv0.x, uv1.y}, color, texture);
}

void UiMesh::AddRect(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    const SpriteInfo& white = Sprites::Info(SpriteId::White);
    glm::vec2 uv = (white.uvMin + white.uvMax) * 0.5f;
    AddQuad(glm::mat4(1.0f), min, max, uv, uv, ToBytes(color), UiTexture::Sprites);
}

void UiMesh::NoteOpaque(size_t firstVertex, glm::vec2 uv0, glm::vec2 uv1) {
    if (vertices.size() != firstVertex + 6)
        return;
    UiOpaqueRect rect{firstVertex, glm::vec2(1e30f), glm::vec2(-1e30f), glm::min(uv0, uv1), glm::max(uv0, uv1)};
    for (size_t i = firstVertex; i < vertices.size(); ++i) {
        rect.min = glm::min(rect.min, glm::vec2(vertices[i].position));
        rect.max = glm::max(rect.max, glm::vec2(vertices[i].position));
    }
    // Turned or tilted, the triangles no longer fill their bounds; lifted off the canvas
    // plane they may be clipped away.
    for (size_t i = firstVertex; i < vertices.size(); ++i) {
        const glm::vec3& p = vertices[i].position;
        if ((p.x != rect.min.x && p.x != rect.max.x) || (p.y != rect.min.y && p.y != rect.max.y) || std::abs(p.z) > 1.0f)
            return;
    }
    opaqueRects.push_back(rect);
}

namespace {
// The point where a ray from the centre at `angle` leaves the square [-1, 1]^2.
glm::vec2 SquarePoint(float angle) {
    glm::vec2 d(std::cos(angle), std::sin(angle));
    return d / std::max(std::abs(d.x), std::abs(d.y));
}
} // namespace

void UiMesh::AddSliced(const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, const SpriteInfo& s, float multiplier, glm::u8vec4 color) {
    glm::vec2 size = p1 - p0;
    float b = std::min({s.border * multiplier, size.x * 0.5f, size.y * 0.5f});
    glm::vec2 uv0 = s.uvMin, uv1 = s.uvMax;
    glm::vec2 ub = (uv1 - uv0) * (s.border / s.size);
    float xs[4] = {p0.x, p0.x + b, p1.x - b, p1.x};
    float ys[4] = {p0.y, p0.y + b, p1.y - b, p1.y};
    float us[4] = {uv0.x, uv0.x + ub.x, uv1.x - ub.x, uv1.x};
    float vs[4] = {uv0.y, uv0.y + ub.y, uv1.y - ub.y, uv1.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            AddQuad(m, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color, UiTexture::Sprites);
}

void UiMesh::AddRoundFill(const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, const SpriteInfo& s, const Image& image, glm::u8vec4 color) {
    // A sprite with corners (a rounded bar) fills as a shorter copy of itself, both ends kept
    // round; below the length of its two caps it stays a whole pill of that length.
    const int axis = image.fillMethod == FillMethod::Vertical ? 1 : 0;
    glm::vec2 size = p1 - p0;
    float caps = 2.0f * std::min({s.border * image.pixelsPerUnitMultiplier, size.x * 0.5f, size.y * 0.5f});
    float length = std::min(std::max(size[axis] * image.fillAmount(), caps), size[axis]);
    if (image.fillOrigin == 1)
        p0[axis] = p1[axis] - length;
    else
        p1[axis] = p0[axis] + length;
    AddSliced(m, p0, p1, s, image.pixelsPerUnitMultiplier, color);
}

void UiMesh::AddImage(const Image& image) {
    if (image.sprite == SpriteId::None)
        return;
    RectTransform* rt = image.rectTransform();
    if (rt == nullptr)
        return;
    glm::vec4 colorF = image.drawColor();
    if (colorF.a <= 0.0f)
        return;
    glm::u8vec4 color = ToBytes(colorF);
    RectTransform::Rect r = rt->rect();
    const glm::mat4& m = image.transform().localToWorldMatrix();
    const SpriteInfo& s = Sprites::Info(image.sprite);
    glm::vec2 p0 = r.min, p1 = r.max;
    if (image.preserveAspect && s.size.y > 0.0f && r.size().y > 0.0f) {
        float spriteAspect = s.size.x / s.size.y;
        glm::vec2 size = r.size();
        glm::vec2 fit = size.x / size.y > spriteAspect ? glm::vec2(size.y * spriteAspect, size.y) : glm::vec2(size.x, size.x / spriteAspect);
        p0 = r.center() - fit * 0.5f;
        p1 = p0 + fit;
    }
    glm::vec2 uv0 = s.uvMin, uv1 = s.uvMax;

    if (image.type == ImageType::Sliced && s.border > 0.0f) {
        AddSliced(m, p0, p1, s, image.pixelsPerUnitMultiplier, color);
        return;
    }
    if (image.type != ImageType::Filled) {
        size_t first = vertices.size();
        AddQuad(m, p0, p1, uv0, uv1, color, UiTexture::Sprites);
        if (color.a == 255)
            NoteOpaque(first, uv0, uv1);
        return;
    }
    float fill = image.fillAmount();
    if (fill <= 0.0f)
        return;
    switch (image.fillMethod) {
    case FillMethod::Horizontal: {
        if (s.border > 0.0f) {
            AddRoundFill(m, p0, p1, s, image, color);
            break;
        }
        float x = glm::mix(p0.x, p1.x, fill), u = glm::mix(uv0.x, uv1.x, fill);
        float xr = glm::mix(p1.x, p0.x, fill), ur = glm::mix(uv1.x, uv0.x, fill);
        if (image.fillOrigin == 1)
            AddQuad(m, {xr, p0.y}, p1, {ur, uv0.y}, uv1, color, UiTexture::Sprites);
        else
            AddQuad(m, p0, {x, p1.y}, uv0, {u, uv1.y}, color, UiTexture::Sprites);
        break;
    }
    case FillMethod::Vertical: {
        if (s.border > 0.0f) {
            AddRoundFill(m, p0, p1, s, image, color);
            break;
        }
        float y = glm::mix(p0.y, p1.y, fill), v = glm::mix(uv0.y, uv1.y, fill);
        float yt = glm::mix(p1.y, p0.y, fill), vt = glm::mix(uv1.y, uv0.y, fill);
        if (image.fillOrigin == 1)
            AddQuad(m, {p0.x, yt}, p1, {uv0.x, vt}, uv1, color, UiTexture::Sprites);
        else
            AddQuad(m, p0, {p1.x, y}, uv0, {uv1.x, v}, color, UiTexture::Sprites);
        break;
    }
    case FillMethod::Radial360: {
        const float pi = glm::pi<float>();
        float startAngles[4] = {-0.5f * pi, 0.0f, 0.5f * pi, pi}; // bottom, right, top, left
        float start = startAngles[std::clamp(image.fillOrigin, 0, 3)];
        float span = fill * 2.0f * pi * (image.fillClockwise ? -1.0f : 1.0f);
        // Split at the square's corners so that every triangle's far edge lies on one side.
        std::vector<float> angles{start};
        float lo = std::min(start, start + span), hi = std::max(start, start + span);
        for (int k = -8; k <= 8; ++k) {
            float corner = pi * 0.25f + static_cast<float>(k) * pi * 0.5f;
            if (corner > lo && corner < hi)
                angles.push_back(corner);
        }
        angles.push_back(start + span);
        std::sort(angles.begin(), angles.end());
        glm::vec2 center = (p0 + p1) * 0.5f, half = (p1 - p0) * 0.5f;
        glm::vec2 uvCenter = (uv0 + uv1) * 0.5f, uvHalf = (uv1 - uv0) * 0.5f;
        for (size_t i = 0; i + 1 < angles.size(); ++i) {
            glm::vec2 a = SquarePoint(angles[i]), b = SquarePoint(angles[i + 1]);
            AddTriangle(m, center, center + a * half, center + b * half, uvCenter, uvCenter + a * uvHalf, uvCenter + b * uvHalf, color, UiTexture::Sprites);
        }
        break;
    }
    }
}

namespace {
struct Line {
    std::vector<uint32_t> codes;
    float width = 0.0f; // bake pixels
};

std::vector<Line> LayOut(const Font& font, const std::vector<uint32_t>& codes, float maxWidth, bool wrap) {
    std::vector<Line> lines(1);
    size_t lastSpace = std::string::npos;
    for (uint32_t c : codes) {
        if (c == '\n') {
            lines.emplace_back();
            lastSpace = std::string::npos;
            continue;
        }
        Line& line = lines.back();
        float advance = font.GetGlyph(c).advance;
        if (wrap && line.width + advance > maxWidth && !line.codes.empty() && c != ' ') {
            Line next;
            if (lastSpace != std::string::npos) {
                // Move the unfinished word to the next line.
                next.codes.assign(line.codes.begin() + static_cast<long>(lastSpace) + 1, line.codes.end());
                line.codes.resize(lastSpace);
            }
            line.width = 0.0f;
            for (uint32_t k : line.codes)
                line.width += font.GetGlyph(k).advance;
            for (uint32_t k : next.codes)
                next.width += font.GetGlyph(k).advance;
            lines.push_back(std::move(next));
            lastSpace = std::string::npos;
        }
        Line& current = lines.back();
        if (c == ' ')
            lastSpace = current.codes.size();
        current.codes.push_back(c);
        current.width += advance;
    }
    return lines;
}
} // namespace

void UiMesh::AddText(const Text& text) {
    RectTransform* rt = text.rectTransform();
    if (rt == nullptr || text.text().empty())
        return;
    glm::vec4 color = text.drawColor();
    if (color.a <= 0.0f)
        return;
    RectTransform::Rect r = rt->rect();
    const float own = static_cast<float>(text.fontSize);
    float size = own * Text::sSizeScale;
    // Shrinking stops at half the own size for best-fit texts; the others give back only the
    // player's enlargement, so a larger text never spills where the normal one did not.
    const float minimum = text.bestFit ? own * 0.5f : std::min(own, size);
    if (size > minimum) {
        const Font& font = Font::Default();
        std::vector<uint32_t> codes = Font::DecodeUtf8(text.text());
        for (; size > minimum; size = std::max(minimum, size - 1.0f)) {
            float scale = size / Font::cBakeSize;
            std::vector<Line> lines = LayOut(font, codes, r.size().x / scale, text.wrap);
            float height = (font.ascent() - font.descent() + font.lineGap()) * scale * text.lineSpacing * static_cast<float>(lines.size());
            bool fits = height <= r.size().y;
            for (const Line& line : lines)
                fits = fits && line.width * scale <= r.size().x;
            if (fits)
                break;
        }
    }
    AddTextBlock(text.text(), text.transform().localToWorldMatrix(), r.min, r.max, size,
                 text.alignment, text.lineSpacing, text.wrap, color, text.outline, text.outlineColor * glm::vec4(1, 1, 1, color.a),
                 text.outlineWidth, text.shadow);
}

void UiMesh::AddLabel(std::string_view utf8, glm::vec2 position, float pixelSize, glm::vec4 color, bool outline) {
    const Font& font = Font::Default();
    float scale = pixelSize / Font::cBakeSize;
    float width = font.MeasureLine(utf8) * scale + 4.0f;
    float height = (font.ascent() - font.descent()) * scale;
    AddTextBlock(utf8, glm::mat4(1.0f), position, position + glm::vec2(width, height), pixelSize, TextAnchor::LowerLeft,
                 1.0f, false, color, outline, glm::vec4(0, 0, 0, 0.8f), 1.5f, false);
}


void UiMesh::AddTextBlock(std::string_view utf8, const glm::mat4& m, glm::vec2 rectMin, glm::vec2 rectMax, float fontSize,
                          TextAnchor alignment, float lineSpacing, bool wrap, glm::vec4 color, bool outline,
                          glm::vec4 outlineColor, float outlineWidth, bool shadow) {
    const Font& font = Font::Default();
    if (fontSize <= 0.0f)
        return;
    std::vector<uint32_t> codes = Font::DecodeUtf8(utf8);
    float scale = fontSize / Font::cBakeSize;
    glm::vec2 size = rectMax - rectMin;
    std::vector<Line> lines = LayOut(font, codes, size.x / scale, wrap);
    float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * scale * lineSpacing;
    float total = lineHeight * static_cast<float>(lines.size());
    int a = static_cast<int>(alignment);
    int row = a / 3, column = a % 3; // row 0 upper, 1 middle, 2 lower
    float top = row == 0 ? rectMax.y : (row == 1 ? (rectMin.y + rectMax.y + total) * 0.5f : rectMin.y + total);

    struct Pass {
        glm::vec2 offset;
        glm::u8vec4 color;
    };
    std::vector<Pass> passes;
    if (shadow)
        passes.push_back({glm::vec2(outlineWidth, -outlineWidth * 1.5f), ToBytes(glm::vec4(0, 0, 0, 0.35f * color.a))});
    if (outline && outlineWidth > 0.0f) {
        glm::u8vec4 oc = ToBytes(outlineColor);
        for (int k = 0; k < 8; ++k) {
            float ang = glm::two_pi<float>() * static_cast<float>(k) / 8.0f;
            passes.push_back({glm::vec2(std::cos(ang), std::sin(ang)) * outlineWidth, oc});
        }
    }
    passes.push_back({glm::vec2(0.0f), ToBytes(color)});

    for (const Pass& pass : passes) {
        float baseline = top - font.ascent() * scale * lineSpacing;
        for (const Line& line : lines) {
            float w = line.width * scale;
            float x = column == 0 ? rectMin.x : (column == 1 ? (rectMin.x + rectMax.x - w) * 0.5f : rectMax.x - w);
            for (uint32_t c : line.codes) {
                const Font::Glyph& g = font.GetGlyph(c);
                if (g.size.x > 0.0f && c != ' ') {
                    glm::vec2 q0 = glm::vec2(x, baseline) + g.offset * scale + pass.offset;
                    AddQuad(m, q0, q0 + g.size * scale, g.uvMin, g.uvMax, pass.color, UiTexture::Font);
                }
                x += g.advance * scale;
            }
            baseline -= lineHeight;
        }
    }
}

} // namespace bf
