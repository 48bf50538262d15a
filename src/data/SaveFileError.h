#pragma once

#include <stdexcept>
#include <string>

namespace bf {

/// A save file that could not be read or written. The message starts with what went wrong
/// ("file not found", "format error", "padding error", "JSON error"); it never holds the key.
class SaveFileError : public std::runtime_error {
public:
    /// What went wrong.
    enum class Kind { NotFound, Io, Format, Padding, Json, Key };

    /// An error of that kind with the whole message.
    SaveFileError(Kind kind, const std::string& message) : std::runtime_error(message), mKind(kind) {}
    /// Which of the failures it is.
    Kind kind() const { return mKind; }

private:
    Kind mKind;
};

/// The file does not exist.
class SaveNotFoundError : public SaveFileError {
public:
    explicit SaveNotFoundError(const std::string& detail) : SaveFileError(Kind::NotFound, "file not found: " + detail) {}
};

/// The file system refused to read or write (permission, no space, a folder in the way).
class SaveIoError : public SaveFileError {
public:
    explicit SaveIoError(const std::string& detail) : SaveFileError(Kind::Io, "file error: " + detail) {}
};

/// The text is not a save text: not Base64, not ASCII, truncated or far too large.
class SaveFormatError : public SaveFileError {
public:
    explicit SaveFormatError(const std::string& detail) : SaveFileError(Kind::Format, "format error: " + detail) {}
};

/// The cipher text does not decrypt to well-padded bytes: a wrong key, damaged bytes or a
/// length that is not a whole number of blocks.
class SavePaddingError : public SaveFileError {
public:
    explicit SavePaddingError(const std::string& detail) : SaveFileError(Kind::Padding, "padding error: " + detail) {}
};

/// The decrypted text is not the JSON of an item.
class SaveJsonError : public SaveFileError {
public:
    explicit SaveJsonError(const std::string& detail) : SaveFileError(Kind::Json, "JSON error: " + detail) {}
};

/// The save key setting is unusable (not 8 ASCII characters, or a weak DES key).
class SaveKeyError : public SaveFileError {
public:
    explicit SaveKeyError(const std::string& detail) : SaveFileError(Kind::Key, "save key error: " + detail) {}
};

} // namespace bf
