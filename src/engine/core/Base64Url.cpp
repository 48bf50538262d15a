#include "engine/core/Base64Url.h"

#include <algorithm>
#include <string_view>

namespace bf {
namespace {
constexpr std::string_view cAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
} // namespace

std::string Base64Url::Encode(const std::vector<uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t chunk = static_cast<uint32_t>(bytes[i]) << 16;
        size_t left = bytes.size() - i;
        if (left > 1)
            chunk |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (left > 2)
            chunk |= bytes[i + 2];
        for (size_t k = 0; k < std::min<size_t>(4, left + 1); ++k)
            text += cAlphabet[(chunk >> (18 - 6 * k)) & 63u];
    }
    return text;
}

std::optional<std::vector<uint8_t>> Base64Url::Decode(const std::string& text) {
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 3 / 4);
    uint32_t chunk = 0;
    int bits = 0;
    for (char c : text) {
        size_t value = cAlphabet.find(c);
        if (value == std::string_view::npos)
            return std::nullopt;
        chunk = (chunk << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>((chunk >> bits) & 0xffu));
        }
    }
    return bytes;
}

bool Base64Url::IsAlphabet(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return cAlphabet.find(c) != std::string_view::npos; });
}

} // namespace bf
