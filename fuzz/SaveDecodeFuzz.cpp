// Feeds arbitrary file contents through the load path of a save: strip the byte-order mark,
// Base64, DES-CBC with padding, JSON, item shape. Anything but a typed save error is a bug.
// Half of the inputs are encrypted first, so the JSON layer is reached as often as the cipher.

#include "data/DataItemJson.h"
#include "data/DataManager.h"
#include "data/SaveCipher.h"
#include "data/SaveFileError.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
constexpr const char* cKey = "Kq7rTm2W";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    bool encryptFirst = (data[0] & 1) != 0;
    std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string text = encryptFirst ? bf::SaveCipher::Encrypt(input, cKey) : input;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    try {
        std::string plain = bf::SaveCipher::Decrypt(text, cKey);
        bf::DataItemPtr item = bf::DataItemJson::Parse(plain);
        // What parsed must merge and write back without trouble.
        bf::DataManager manager;
        manager.mSaveKey = cKey;
        manager.AddDataItem(item, manager.mData);
        manager.AddDataItem(bf::DataItemJson::Parse(plain), manager.mData);
        std::string again = bf::DataItemJson::Serialise(*item);
        if (bf::DataItemJson::Serialise(*bf::DataItemJson::Parse(again)) != again)
            std::abort();
    } catch (const bf::SaveFileError&) {
    }
    return 0;
}
