#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bf {

/// The cipher layers of a save file: DES-CBC with PKCS#7 padding, the 8-byte key doubling as
/// IV, then standard Base64 on one line.
class SaveCipher {
public:
    /// Longest Base64 text accepted for decryption; save texts are a few kilobytes.
    static constexpr size_t cMaxTextSize = 1u << 20;

    /// Throws `SaveKeyError` unless the key is 8 ASCII characters and not a weak DES key.
    static void CheckKey(std::string_view key);
    /// Base64 of the encrypted bytes.
    static std::string Encrypt(std::string_view plain, std::string_view key);
    /// The plain bytes of a Base64 text. Spaces, tabs and line ends inside the text are
    /// skipped, as other Base64 tools write them. Throws `SaveFormatError` for text that is
    /// not Base64, `SavePaddingError` for a wrong key, damaged bytes or a wrong length.
    static std::string Decrypt(std::string_view base64, std::string_view key);
};

} // namespace bf
