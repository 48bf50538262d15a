/*
 * Stores each clip's samples in a file named after its id, behind a header that tells whether the
 * content can be used. Save writes a temporary file and renames it over the target; Load checks
 * the header, the length and the checksum and returns nothing if any of them fails. The key is not
 * part of the file name, so a new recipe version replaces the old file instead of adding one.
 */
#include "engine/audio/ClipCache.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace bf {
namespace {

// Load rejects any other tag, so change it together with the header layout or the checksum method.
constexpr char cMagic[8] = {'B', 'F', 'C', 'L', 'I', 'P', '0', '2'};
constexpr uint64_t cMaxSamples = uint64_t{1} << 28; // far beyond any clip; guards a damaged count

// Written to disk as raw memory: 32 bytes without padding, in the machine's own byte order.
struct Header {
    char magic[8];
    uint64_t key;
    uint64_t count;
    uint64_t checksum;
};

// Passing an earlier result as the starting hash continues it over more data, as Key and Checksum
// do.
uint64_t Fnv1a(const void* data, size_t size, uint64_t hash = 0xcbf29ce484222325ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

// FNV-1a steps over 8-byte words in four independent lanes, then the rest byte by byte: the
// byte-wise hash of the music alone was a tenth of a headless start. Every step is a bijection
// of its lane, so any one changed word changes the sum.
uint64_t Checksum(const std::vector<float>& samples) {
    constexpr uint64_t cPrime = 0x100000001b3ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(samples.data());
    const size_t size = samples.size() * sizeof(float);
    uint64_t lanes[4] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9ce484222325cbf2ull, 0x2325cbf29ce48422ull};
    size_t i = 0;
    // 100 floats are 400 bytes: twelve rounds of 32 take 384, and the last 16 go through the
    // byte-wise hash.
    for (; i + sizeof(lanes) <= size; i += sizeof(lanes))
        for (size_t lane = 0; lane < 4; ++lane) {
            uint64_t word = 0;
            // memcpy reads the word without breaking alignment or aliasing rules.
            std::memcpy(&word, bytes + i + lane * sizeof(word), sizeof(word));
            lanes[lane] = (lanes[lane] ^ word) * cPrime;
        }
    return Fnv1a(bytes + i, size - i, Fnv1a(lanes, sizeof(lanes)));
}

} // namespace

uint64_t ClipCache::Key(const std::string& id, uint32_t recipeVersion) {
    // All three are 32-bit, so the array has no padding bytes to upset the hash.
    uint32_t numbers[3] = {recipeVersion, Synth::cVersion, static_cast<uint32_t>(AudioClip::cSampleRate)};
    return Fnv1a(numbers, sizeof(numbers), Fnv1a(id.data(), id.size()));
}

std::filesystem::path ClipCache::FileFor(const std::filesystem::path& folder, const std::string& id) {
    return folder / (id + ".clip");
}

std::optional<std::vector<float>> ClipCache::Load(const std::filesystem::path& folder, const std::string& id, uint64_t key) {
    std::ifstream in(FileFor(folder, id), std::ios::binary);
    if (!in)
        return std::nullopt;
    Header header{};
    // The count is checked before it sizes the allocation below.
    if (!in.read(reinterpret_cast<char*>(&header), sizeof(header)) || std::memcmp(header.magic, cMagic, sizeof(cMagic)) != 0 ||
        header.key != key || header.count > cMaxSamples)
        return std::nullopt;
    std::vector<float> samples(static_cast<size_t>(header.count));
    // A short file fails the read, and one with extra bytes fails the end-of-file test.
    if (!in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float))) ||
        in.peek() != std::char_traits<char>::eof() || Checksum(samples) != header.checksum)
        return std::nullopt;
    return samples;
}

bool ClipCache::Save(const std::filesystem::path& folder, const std::string& id, uint64_t key, const std::vector<float>& samples) {
    std::error_code error;
    // A failure here is not examined; it shows when the file below cannot be written.
    std::filesystem::create_directories(folder, error);
    std::filesystem::path target = FileFor(folder, id);
    // One temporary name per process and thread: two starts never write into one file.
    std::filesystem::path temporary = target;
    temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        Header header{};
        std::memcpy(header.magic, cMagic, sizeof(cMagic));
        header.key = key;
        header.count = samples.size();
        header.checksum = Checksum(samples);
        out.write(reinterpret_cast<const char*>(&header), sizeof(header));
        out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
        // Closing flushes the buffer, so a full disk may show up only now; the stream is tested
        // afterwards for that reason.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    // Both names are in one folder, so the rename swaps the file in one step and a reader sees the
    // old or the new one, not a half-written mix.
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace bf
