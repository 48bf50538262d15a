#pragma once

#include <string>

namespace bf {

/// The system's clipboard and, in the browser, the page's own address: what a share button
/// needs to hand the player a link.
class Clipboard {
public:
    /// Puts `text` on the clipboard (in the browser through the page, which browsers allow after
    /// a tap); false when the system refused it.
    static bool Copy(const std::string& text);
    /// In the browser, the address of the page without its query, then "?" and `query`; empty
    /// natively, where there is no page.
    static std::string PageLink(const std::string& query);
};

} // namespace bf
