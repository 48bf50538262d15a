#pragma once

#include <string>

namespace bf {

class Toast;

/// Hands the player a code as a link: in the browser the page's address with `?KEY=CODE` goes
/// to the clipboard and a note says so; natively the line "NAME code: CODE" is printed, logged
/// and written to `NAME-code.txt` in the data folder. One place for every share button.
class ShareLink {
public:
    /// Shares `code` under `name` ("fort") with the query key `key`; `note`, when set, tells
    /// the player what happened. Returns the text the player was told.
    static std::string Give(const std::string& name, const std::string& key, const std::string& code, Toast* note);
};

} // namespace bf
