/*
 * Keeps the driver's binaries of linked GL programs in files, so that a later start can skip
 * compiling them. A key comes from Key, Load tries the file, and a result of 0 means the program
 * has to be compiled, after which Save can store it under the same key. With no folder set, or no
 * binary format in the driver, Load and Save do nothing. A bad file or a failed write costs only a
 * compilation, not an error to the caller.
 */
#include "engine/render/ProgramCache.h"

#include "engine/core/Log.h"

#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace bf {

namespace {

// Opens each file and also goes into each key, so changing it makes all earlier files invalid.
constexpr char cMagic[8] = {'B', 'F', 'P', 'R', 'O', 'G', '0', '1'};
constexpr uint64_t cMaxLength = uint64_t{64} << 20; // guards a damaged length

// Written to disk as it lies in memory, so the order and width of the fields are the file format:
// 40 bytes, without padding.
struct Header {
    char magic[8];
    uint64_t key;
    uint64_t format;
    uint64_t length;
    uint64_t checksum;
};

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

// Pass an earlier result as hash to continue over several pieces of data.
uint64_t Fnv1a(const void* data, size_t size, uint64_t hash = 0xcbf29ce484222325ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

// With its terminating nul, so that the texts hashed one after another cannot run together.
uint64_t HashText(const char* text, uint64_t hash) { return Fnv1a(text, std::strlen(text) + 1, hash); }

// glGetString gives null on an error; an empty text keeps HashText from reading through it.
const char* GlString(GLenum name) {
    const GLubyte* value = glGetString(name);
    return value != nullptr ? reinterpret_cast<const char*>(value) : "";
}

// The folder is tested first, so that an unused cache makes no GL call here.
bool InUse() {
    if (Folder().empty())
        return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

std::filesystem::path FileFor(const char* name) { return Folder() / (std::string(name) + ".glprogram"); }

// The blob of a kept program, empty when the file is not one made under `key`.
std::vector<char> ReadBlob(const char* name, uint64_t key, GLenum& format) {
    std::ifstream in(FileFor(name), std::ios::binary);
    Header header{};
    // A missing, short, foreign or outdated file all end the same way, with an empty blob and
    // format untouched. The length is checked before memory is reserved for it.
    if (!in || !in.read(reinterpret_cast<char*>(&header), sizeof(header)) ||
        std::memcmp(header.magic, cMagic, sizeof(cMagic)) != 0 || header.key != key || header.length == 0 ||
        header.length > cMaxLength)
        return {};
    std::vector<char> blob(static_cast<size_t>(header.length));
    // The file must end exactly where the blob does, and the checksum catches changed bytes before
    // the driver sees them.
    if (!in.read(blob.data(), static_cast<std::streamsize>(blob.size())) || in.peek() != std::char_traits<char>::eof() ||
        Fnv1a(blob.data(), blob.size()) != header.checksum)
        return {};
    format = static_cast<GLenum>(header.format);
    return blob;
}

// Writes beside the target and renames at the end, so a reader finds the old file or the complete
// new one. An error in creating the folder is not tested, since opening the file then fails.
bool WriteFile(const std::filesystem::path& target, const Header& header, const std::vector<char>& blob) {
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    // One temporary name per process: two starts never write into one file.
    std::filesystem::path temporary = target;
    temporary += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof(header));
        out.write(blob.data(), static_cast<std::streamsize>(blob.size()));
        // Closed before the test because buffered bytes may reach the disk only now; a full disk
        // would otherwise pass for success.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error)
        std::filesystem::remove(temporary, error);
    return !error;
}

} // namespace

void ProgramCache::SetFolder(const std::filesystem::path& folder) { Folder() = folder; }

// A binary suits only the driver that made it, so the renderer and version texts are hashed with
// both shader sources. It needs a current GL context.
uint64_t ProgramCache::Key(const char* vertex, const char* fragment) {
    uint64_t hash = Fnv1a(cMagic, sizeof(cMagic));
    hash = HashText(GlString(GL_RENDERER), hash);
    hash = HashText(GlString(GL_VERSION), hash);
    return HashText(fragment, HashText(vertex, hash));
}

GLuint ProgramCache::Load(const char* name, uint64_t key) {
    if (!InUse())
        return 0;
    GLenum format = 0;
    std::vector<char> blob = ReadBlob(name, key, format);
    if (blob.empty())
        return 0;
    GLuint program = glCreateProgram();
    glProgramBinary(program, format, blob.data(), static_cast<GLsizei>(blob.size()));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // A refused binary can raise a GL error. Emptying the queue keeps it from showing up in a
    // later, unrelated check; errors from before this call go too.
    while (glGetError() != GL_NO_ERROR) {
    }
    // A driver may refuse a binary even under a matching key, so the link status decides.
    if (linked == 0) {
        glDeleteProgram(program);
        Log::Infof("GL program {}: the driver refused the kept binary; compiling it", name);
        return 0;
    }
    Log::Infof("GL program {}: from the kept binary", name);
    return program;
}

void ProgramCache::Save(GLuint program, const char* name, uint64_t key) {
    if (!InUse())
        return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // The driver reports length 0 when it has no binary for the program.
    if (length <= 0)
        return;
    std::vector<char> blob(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, blob.data());
    if (written <= 0)
        return;
    // The driver may write less than it announced; the stored length and checksum must cover just
    // the bytes written.
    blob.resize(static_cast<size_t>(written));
    Header header{};
    std::memcpy(header.magic, cMagic, sizeof(cMagic));
    header.key = key;
    header.format = format;
    header.length = blob.size();
    header.checksum = Fnv1a(blob.data(), blob.size());
    if (!WriteFile(FileFor(name), header, blob))
        Log::Warningf("GL program {}: could not keep its binary in {}", name, Folder().string());
}

} // namespace bf
