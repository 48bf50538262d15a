#pragma once

#include <string>

namespace bf {

/// The page's own address, in the browser: a link to the game with other options.
struct PageLink {
    /// True in the browser, where the game has an address.
    static bool Available();
    /// Puts the page's address with `query` ("?replay=CODE") in place of its own on the
    /// clipboard. False where there is no page or no clipboard to write to.
    static bool CopyWithQuery(const std::string& query);
};

} // namespace bf
