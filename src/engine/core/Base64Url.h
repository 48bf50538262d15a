#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bf {

/// URL-safe text of bytes: base64url (RFC 4648, `-` and `_`) without padding, so a link
/// carries it as it is.
struct Base64Url {
    /// The text of `bytes`.
    static std::string Encode(const std::vector<uint8_t>& bytes);
    /// The bytes of `text`; none when it holds a letter outside the alphabet or has a length no
    /// byte count gives. Strict, so two texts never read as the same bytes.
    static std::optional<std::vector<uint8_t>> Decode(const std::string& text);
    /// True when every letter of `text` is of the alphabet.
    static bool IsAlphabet(const std::string& text);
};

} // namespace bf
