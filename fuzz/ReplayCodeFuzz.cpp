// Any bytes as a replay code's body, sealed with a good checksum so that the reader gets past
// it, and as the code's text itself: refused with a ReplayCodeError or read; what is read
// writes again to a code that reads back the same.

#include "FuzzSandbox.h"

#include "app/ReplayCode.h"
#include "engine/core/Base64Url.h"
#include "engine/core/Crc32.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(const std::string& text) {
    bf::app::ReplayCode code;
    try {
        code = bf::app::ReplayCode::Decode(text);
    } catch (const bf::app::ReplayCodeError&) {
        return;
    }
    std::string again = code.Encode();
    bf::app::ReplayCode back = bf::app::ReplayCode::Decode(again);
    if (back.Encode() != again || back.events.size() != code.events.size() || back.frames != code.frames ||
        back.level != code.level || back.seed != code.seed)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bf::fuzz::SandboxFolder();
    std::vector<uint8_t> body(data, data + size);
    uint32_t crc = bf::Crc32(body.data(), body.size());
    for (int i = 0; i < 4; ++i)
        body.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    Check(bf::Base64Url::Encode(body));
    Check(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
