#pragma once

#include "structure/LevelDescription.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace bf {

/// Why a fort code was refused: damaged, cut short, too big, from another version of the
/// game, or describing a fort that cannot stand.
class FortCodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A fort (a level description) as a short URL-safe text that a link can carry: base64url
/// (no padding) of a version byte, the description as MessagePack with its keys cut to one
/// letter, and a CRC-32 of the two. Decoding trusts nothing: the length, the version, the
/// checksum, the depth of the data and the fort itself are checked as a level file is.
struct FortCode {
    /// The form written today; a code of another version is refused.
    static constexpr uint8_t cVersion = 1;
    /// Longest code read; the biggest shipped level takes well under a kilobyte.
    static constexpr size_t cMaxLength = 4096;
    /// Most blocks a fort from a code may have; the shipped levels stay far below.
    static constexpr size_t cMaxBlocks = 600;

    /// The code of a description's JSON, after checking it as a level file is (throws
    /// DescriptionError for a faulty description, FortCodeError for one too big).
    static std::string Encode(const nlohmann::json& description);
    /// The description's JSON held by a code, unchecked as a fort. Throws FortCodeError.
    static nlohmann::json DecodeJson(const std::string& code);
    /// The fort of a code, read and laid out (no overlaps, nothing resting on nothing, at most
    /// cMaxBlocks blocks). Throws FortCodeError naming what is wrong.
    static LevelDescription Decode(const std::string& code);
    /// The outer layer alone: base64url of `version`, `body` and their CRC-32 (no check of
    /// length or contents).
    static std::string Wrap(uint8_t version, const std::vector<uint8_t>& body);
    /// The body of a wrapped code of version cVersion, after checking its length, letters,
    /// version and checksum. Throws FortCodeError.
    static std::vector<uint8_t> Unwrap(const std::string& code);
    /// True for text a code can be made of: base64url letters, at most cMaxLength of them.
    static bool LooksLikeCode(const std::string& text);
    /// The level description in a file: a level scene (its structure's "level") or a bare
    /// description. Throws std::runtime_error when the file holds neither.
    static nlohmann::json DescriptionOfFile(const std::string& path);
};

} // namespace bf
