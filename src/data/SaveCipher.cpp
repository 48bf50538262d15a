/*
 * Turns plain save text into one line of Base64 and back, with DES in CBC mode between the two.
 * Encrypt pads, encrypts, then encodes; Decrypt undoes those steps in reverse and checks the input
 * at each layer, so the type of the exception tells which layer refused it. Both build their
 * cipher state through MakeContext, which puts the key through CheckKey first. Nothing is kept
 * between calls.
 */
#include "data/SaveCipher.h"

#include "data/SaveFileError.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstdint>
#include <vector>

namespace bf {
namespace {

constexpr size_t cBlock = DES_BLOCK_SIZE;

// Validates the key before reading it, because des_set_key takes a bare pointer and reads 8 bytes
// whatever the length of the view. Its result can be ignored here, since CheckKey has already
// refused weak keys.
des_ctx MakeContext(std::string_view key) {
    SaveCipher::CheckKey(key);
    des_ctx ctx;
    des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.data()));
    return ctx;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsSkippedSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Nettle's decoder is lenient about padding; save texts are checked strictly first so that
// truncated text is a format error rather than a short cipher text.
std::string CleanBase64(std::string_view text) {
    if (text.size() > SaveCipher::cMaxTextSize)
        throw SaveFormatError("text of " + std::to_string(text.size()) + " bytes is too large for a save");
    std::string clean;
    clean.reserve(text.size());
    size_t padding = 0;
    for (char c : text) {
        if (IsSkippedSpace(c))
            continue;
        if (c == '=') {
            ++padding;
        } else if (!IsBase64Char(c)) {
            // Skipped white space is not counted, so the position is that of the character in the
            // cleaned text, from 0.
            throw SaveFormatError("the text is not Base64 (unexpected character at position " +
                                  std::to_string(clean.size() + padding) + ")");
        } else if (padding > 0) {
            throw SaveFormatError("the text is not Base64 (data after the '=' padding)");
        }
        clean.push_back(c);
    }
    if (clean.size() % 4 != 0)
        throw SaveFormatError("the text is not Base64 (length " + std::to_string(clean.size()) +
                              " is not a multiple of 4; truncated?)");
    // The length test alone would let "A===" through, as it has 4 characters; a Base64 group ends
    // in at most two '='.
    if (padding > 2)
        throw SaveFormatError("the text is not Base64 (too much '=' padding)");
    return clean;
}

} // namespace

void SaveCipher::CheckKey(std::string_view key) {
    if (key.size() != cBlock)
        throw SaveKeyError("the save key must be 8 characters, not " + std::to_string(key.size()));
    for (char c : key)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            throw SaveKeyError("the save key must be printable ASCII");
    // des_set_key returns 0 for a weak key, so this throwaway context exists only for that answer.
    des_ctx ctx;
    if (des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.data())) == 0)
        throw SaveKeyError("the save key is a weak DES key");
}

std::string SaveCipher::Encrypt(std::string_view plain, std::string_view key) {
    des_ctx ctx = MakeContext(key);
    // The padding is 1 to 8 bytes and never 0: 13 bytes gain three of value 3, while 16 bytes gain
    // a whole block of eight 8s. Decrypt relies on this, as it takes the last byte for the count.
    size_t padding = cBlock - plain.size() % cBlock;
    std::vector<uint8_t> bytes(plain.begin(), plain.end());
    bytes.insert(bytes.end(), padding, static_cast<uint8_t>(padding));
    // The CBC calls overwrite the IV as they go, so they get a copy and not the caller's key.
    uint8_t iv[cBlock];
    std::copy(key.begin(), key.end(), iv);
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), cBlock, iv, bytes.size(), bytes.data(),
                bytes.data());
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), bytes.data());
    return out;
}

std::string SaveCipher::Decrypt(std::string_view base64, std::string_view key) {
    // The text is checked before the key, so malformed text gives a format error even when the key
    // is unusable too.
    std::string clean = CleanBase64(base64);
    des_ctx ctx = MakeContext(key);

    std::vector<uint8_t> bytes(BASE64_DECODE_LENGTH(clean.size()));
    base64_decode_ctx decoder;
    base64_decode_init(&decoder);
    size_t length = bytes.size();
    if (base64_decode_update(&decoder, &length, bytes.data(), clean.size(), clean.data()) == 0 ||
        base64_decode_final(&decoder) == 0)
        throw SaveFormatError("the text is not Base64");
    // The buffer was sized for the most the text could decode to; this trims it to the bytes
    // really written.
    bytes.resize(length);

    // Empty text passes the Base64 checks and is stopped here, so back() below has a byte to read.
    if (bytes.empty() || bytes.size() % cBlock != 0)
        throw SavePaddingError("cipher text of " + std::to_string(bytes.size()) +
                               " bytes is not a whole number of 8-byte blocks");
    uint8_t iv[cBlock];
    std::copy(key.begin(), key.end(), iv);
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), cBlock, iv, bytes.size(), bytes.data(),
                bytes.data());
    uint8_t pad = bytes.back();
    // The range test comes first: with a count of at most 8 and at least one block present, the
    // loop can't index before the start.
    bool good = pad >= 1 && pad <= cBlock;
    for (size_t i = 0; good && i < pad; ++i)
        good = bytes[bytes.size() - 1 - i] == pad;
    if (!good)
        throw SavePaddingError("the padding is invalid (wrong key or damaged file)");
    return std::string(bytes.begin(), bytes.end() - pad);
}

} // namespace bf
