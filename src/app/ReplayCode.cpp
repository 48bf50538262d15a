#include "app/ReplayCode.h"

#include "app/LevelOverride.h"
#include "engine/core/Base64Url.h"
#include "engine/core/Crc32.h"
#include "structure/FortCode.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <optional>

#ifndef BF_GAME_VERSION
#define BF_GAME_VERSION "dev"
#endif

namespace bf::app {
namespace {

constexpr uint8_t cMagic = 0xb7;
constexpr size_t cMaxVersionLength = 32;
constexpr size_t cDayLength = 10; // YYYY-MM-DD

using Type = ScriptedEvent::Type;
constexpr int cTypeCount = static_cast<int>(Type::PadAxis) + 1;

// The flags of an event's first byte, beside its type in the low four bits.
constexpr uint8_t cXSame = 0x10, cYSame = 0x20, cXStep = 0x40, cYStep = 0x80;

bool HasPosition(Type type) {
    return type == Type::Down || type == Type::Move || type == Type::Up || type == Type::FingerDown ||
           type == Type::FingerMove || type == Type::FingerUp;
}
bool IsFinger(Type type) { return type == Type::FingerDown || type == Type::FingerMove || type == Type::FingerUp; }
bool IsKey(Type type) { return type == Type::Key || type == Type::KeyDown || type == Type::KeyUp; }
bool IsPad(Type type) { return type == Type::PadDown || type == Type::PadUp; }

uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A step of whole quarter pixels from the last value, when it gives this value's very bits:
// the decoder adds it in float as written here.
constexpr int cMaxSteps = 1 << 20;
float Stepped(float from, int64_t quarters) { return from + static_cast<float>(quarters) * 0.25f; }

class Writer {
public:
    void Byte(uint8_t value) { mBytes.push_back(value); }
    void Varint(uint64_t value) {
        while (value >= 0x80) {
            mBytes.push_back(static_cast<uint8_t>(value | 0x80));
            value >>= 7;
        }
        mBytes.push_back(static_cast<uint8_t>(value));
    }
    void Signed(int64_t value) { Varint((static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63)); }
    void Word(uint32_t value) {
        for (int i = 0; i < 4; ++i)
            mBytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void Text(const std::string& text) {
        Varint(text.size());
        mBytes.insert(mBytes.end(), text.begin(), text.end());
    }
    void Bytes(const std::vector<uint8_t>& bytes) {
        Varint(bytes.size());
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
    }
    std::vector<uint8_t>& bytes() { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
};

[[noreturn]] void Damaged(const char* what) { throw ReplayCodeError(fmt::format("the replay code is damaged ({})", what)); }

class Reader {
public:
    Reader(const uint8_t* bytes, size_t size) : mAt(bytes), mEnd(bytes + size) {}
    uint8_t Byte() {
        if (mAt == mEnd)
            Damaged("it ends too soon");
        return *mAt++;
    }
    uint64_t Varint() {
        uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t byte = Byte();
            value |= static_cast<uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0)
                return value;
        }
        Damaged("a number too long");
    }
    uint64_t Varint(uint64_t most, const char* what) {
        uint64_t value = Varint();
        if (value > most)
            Damaged(what);
        return value;
    }
    int64_t Signed(int64_t most, const char* what) {
        uint64_t raw = Varint();
        auto value = static_cast<int64_t>((raw >> 1) ^ (0 - (raw & 1)));
        if (value > most || value < -most)
            Damaged(what);
        return value;
    }
    uint32_t Word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(Byte()) << (8 * i);
        return value;
    }
    std::string Text(size_t most, const char* what) {
        size_t size = Varint(most, what);
        if (static_cast<size_t>(mEnd - mAt) < size)
            Damaged("it ends too soon");
        std::string text(reinterpret_cast<const char*>(mAt), size);
        mAt += size;
        return text;
    }
    size_t left() const { return static_cast<size_t>(mEnd - mAt); }

private:
    const uint8_t* mAt;
    const uint8_t* mEnd;
};

void WriteCoordinate(Writer& out, float value) {
    out.Word(Bits(value));
}

// The flags and, after them, the bytes of one coordinate.
uint8_t CoordinateForm(float value, float last, uint8_t same, uint8_t step, int64_t& quarters) {
    if (Bits(value) == Bits(last))
        return same;
    double delta = (static_cast<double>(value) - static_cast<double>(last)) * 4.0;
    if (std::isfinite(delta) && std::fabs(delta) < cMaxSteps && delta == std::round(delta)) {
        quarters = static_cast<int64_t>(delta);
        if (Bits(Stepped(last, quarters)) == Bits(value))
            return step;
    }
    return 0;
}

float ReadCoordinate(Reader& in, uint8_t flags, float last, uint8_t same, uint8_t step) {
    if ((flags & same) != 0)
        return last;
    float value = (flags & step) != 0 ? Stepped(last, in.Signed(cMaxSteps, "a position step out of range")) : FromBits(in.Word());
    if (!std::isfinite(value) || std::fabs(value) > 1e6f)
        Damaged("a position off any screen");
    return value;
}

bool IsDay(const std::string& text) {
    if (text.size() != cDayLength)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if ((i == 4 || i == 7) ? text[i] != '-' : (text[i] < '0' || text[i] > '9'))
            return false;
    return true;
}

} // namespace

std::string ReplayCode::ThisGameVersion() { return BF_GAME_VERSION; }

std::string ReplayCode::Encode() const {
    Writer out;
    out.Byte(cMagic);
    out.Byte(cFormat);
    out.Text(gameVersion);
    out.Byte(static_cast<uint8_t>(levelKind));
    switch (levelKind) {
    case LevelKind::Scene:
        if (!LevelOverride::IsLevelScene(level))
            throw ReplayCodeError(fmt::format("'{}' is no level scene a replay code can name", level));
        out.Varint(static_cast<uint64_t>(std::stoi(level.substr(6))));
        break;
    case LevelKind::Fort: {
        std::optional<std::vector<uint8_t>> fort = Base64Url::Decode(level);
        if (!fort || level.size() > FortCode::cMaxLength)
            throw ReplayCodeError("the fort's code cannot go into a replay code");
        out.Bytes(*fort);
        break;
    }
    case LevelKind::Daily:
        if (!IsDay(level))
            throw ReplayCodeError(fmt::format("'{}' is no day a replay code can name", level));
        out.Text(level);
        break;
    }
    out.Varint(seed);
    out.Varint(static_cast<uint64_t>(screenWidth));
    out.Varint(static_cast<uint64_t>(screenHeight));
    uint64_t phase = 0;
    std::memcpy(&phase, &stepPhase, sizeof phase);
    out.Word(static_cast<uint32_t>(phase));
    out.Word(static_cast<uint32_t>(phase >> 32));
    out.Varint(static_cast<uint64_t>(frames));
    out.Varint(events.size());
    int lastFrame = 0;
    glm::vec2 lastPosition{0.0f};
    for (const Event& e : events) {
        const ScriptedEvent& event = e.event;
        uint8_t flags = static_cast<uint8_t>(event.type);
        int64_t xQuarters = 0, yQuarters = 0;
        if (HasPosition(event.type)) {
            flags |= CoordinateForm(event.position.x, lastPosition.x, cXSame, cXStep, xQuarters);
            flags |= CoordinateForm(event.position.y, lastPosition.y, cYSame, cYStep, yQuarters);
        }
        out.Byte(flags);
        out.Varint(static_cast<uint64_t>(e.frame - lastFrame));
        lastFrame = e.frame;
        if (IsKey(event.type))
            out.Varint(static_cast<uint64_t>(event.key));
        if (IsFinger(event.type))
            out.Varint(static_cast<uint64_t>(event.finger));
        if (IsPad(event.type))
            out.Varint(static_cast<uint64_t>(event.button));
        if (event.type == Type::PadAxis) {
            out.Varint(static_cast<uint64_t>(event.axis));
            out.Word(Bits(event.value));
        }
        if (HasPosition(event.type)) {
            if ((flags & cXStep) != 0)
                out.Signed(xQuarters);
            else if ((flags & cXSame) == 0)
                WriteCoordinate(out, event.position.x);
            if ((flags & cYStep) != 0)
                out.Signed(yQuarters);
            else if ((flags & cYSame) == 0)
                WriteCoordinate(out, event.position.y);
            lastPosition = event.position;
        }
    }
    std::vector<uint8_t>& bytes = out.bytes();
    uint32_t crc = Crc32(bytes.data(), bytes.size());
    out.Word(crc);
    std::string text = Base64Url::Encode(bytes);
    if (text.size() > cMaxLength)
        throw ReplayCodeError(fmt::format("the level's input is too long for a replay code ({} letters, at most {})", text.size(), cMaxLength));
    return text;
}

ReplayCode ReplayCode::Decode(const std::string& code) {
    if (code.empty())
        throw ReplayCodeError("the replay code is empty");
    if (code.size() > cMaxLength)
        throw ReplayCodeError(fmt::format("the replay code is too long ({} letters, at most {})", code.size(), cMaxLength));
    std::optional<std::vector<uint8_t>> decoded = Base64Url::Decode(code);
    if (!decoded)
        throw ReplayCodeError(Base64Url::IsAlphabet(code) ? "the replay code is cut short or damaged (its length is wrong)"
                                                          : "the replay code is damaged (it holds a character no code has)");
    const std::vector<uint8_t>& bytes = *decoded;
    if (bytes.size() < 2 + 4 || bytes[0] != cMagic)
        throw ReplayCodeError("this is no replay code");
    size_t body = bytes.size() - 4;
    uint32_t stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= static_cast<uint32_t>(bytes[body + static_cast<size_t>(i)]) << (8 * i);
    if (Crc32(bytes.data(), body) != stored)
        throw ReplayCodeError("the replay code is damaged or cut short (its checksum does not match)");
    Reader in(bytes.data(), body);
    in.Byte();
    uint8_t format = in.Byte();
    ReplayCode result;
    result.gameVersion = in.Text(cMaxVersionLength, "a version too long");
    // The version comes before anything else: another version's code may say anything after it.
    if (format != cFormat || result.gameVersion != ThisGameVersion())
        throw ReplayCodeError(fmt::format("the replay code comes from another version of the game ({}, this is {})",
                                          result.gameVersion, ThisGameVersion()));
    uint8_t kind = in.Byte();
    switch (kind) {
    case static_cast<uint8_t>(LevelKind::Scene): {
        auto number = static_cast<int>(in.Varint(99, "a level number out of range"));
        if (number < 1)
            Damaged("a level number out of range");
        result.level = fmt::format("Level_{:02}", number);
        break;
    }
    case static_cast<uint8_t>(LevelKind::Fort): {
        std::string fort = in.Text(FortCode::cMaxLength, "a fort too big");
        result.level = Base64Url::Encode(std::vector<uint8_t>(fort.begin(), fort.end()));
        break;
    }
    case static_cast<uint8_t>(LevelKind::Daily):
        result.level = in.Text(cDayLength, "a day too long");
        if (!IsDay(result.level))
            Damaged("a day that is none");
        break;
    default:
        Damaged("a kind of level this game has not");
    }
    result.levelKind = static_cast<LevelKind>(kind);
    result.seed = static_cast<uint32_t>(in.Varint(UINT32_MAX, "a seed out of range"));
    result.screenWidth = static_cast<int>(in.Varint(cMaxScreen, "a screen larger than any"));
    result.screenHeight = static_cast<int>(in.Varint(cMaxScreen, "a screen larger than any"));
    if (result.screenWidth < 16 || result.screenHeight < 16)
        Damaged("a screen smaller than any");
    const uint64_t low = in.Word();
    const uint64_t phase = low | static_cast<uint64_t>(in.Word()) << 32;
    std::memcpy(&result.stepPhase, &phase, sizeof phase);
    if (!(result.stepPhase >= 0.0 && result.stepPhase <= cMaxStepPhase))
        Damaged("a step phase out of range");
    result.frames = static_cast<int>(in.Varint(cMaxFrames, "a level longer than any"));
    // Every event takes two bytes at least: a count beyond that is damage, not a reason to reserve.
    size_t count = in.Varint(in.left() / 2, "more events than the code holds");
    result.events.reserve(count);
    int frame = 0;
    glm::vec2 lastPosition{0.0f};
    for (size_t i = 0; i < count; ++i) {
        uint8_t flags = in.Byte();
        int type = flags & 0x0f;
        if (type >= cTypeCount)
            Damaged("an event of a kind this game has not");
        Event e;
        e.event.type = static_cast<Type>(type);
        frame += static_cast<int>(in.Varint(static_cast<uint64_t>(result.frames - frame), "an event after the level's end"));
        e.frame = frame;
        if (!HasPosition(e.event.type) && (flags & 0xf0) != 0)
            Damaged("an event with a position it cannot have");
        if (IsKey(e.event.type))
            e.event.key = static_cast<Key>(in.Varint(static_cast<uint64_t>(Key::Unknown) - 1, "a key this game has not"));
        if (IsFinger(e.event.type))
            e.event.finger = static_cast<int>(in.Varint(9, "a finger out of range"));
        if (IsPad(e.event.type))
            e.event.button = static_cast<PadButton>(in.Varint(static_cast<uint64_t>(PadButton::Unknown) - 1, "a controller button this game has not"));
        if (e.event.type == Type::PadAxis) {
            e.event.axis = static_cast<PadAxis>(in.Varint(static_cast<uint64_t>(PadAxis::Unknown) - 1, "a controller axis this game has not"));
            e.event.value = FromBits(in.Word());
            if (!(e.event.value >= -1.0f && e.event.value <= 1.0f))
                Damaged("an axis value out of range");
        }
        if (HasPosition(e.event.type)) {
            if ((flags & cXSame) != 0 && (flags & cXStep) != 0)
                Damaged("a position given twice");
            if ((flags & cYSame) != 0 && (flags & cYStep) != 0)
                Damaged("a position given twice");
            e.event.position.x = ReadCoordinate(in, flags, lastPosition.x, cXSame, cXStep);
            e.event.position.y = ReadCoordinate(in, flags, lastPosition.y, cYSame, cYStep);
            lastPosition = e.event.position;
        }
        result.events.push_back(e);
    }
    if (in.left() != 0)
        Damaged("bytes after its end");
    return result;
}

} // namespace bf::app
