#include "engine/platform/PageLink.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace bf {

#ifdef __EMSCRIPTEN__
namespace {
// The copy finishes later; its failure is only told in the console. The link stays on
// Module.bfLastLink for the page's tests, whose browser may keep the clipboard closed.
EM_JS(int, BreakfortCopyLink, (const char* query), {
    var url = location.origin + location.pathname + UTF8ToString(query);
    Module.bfLastLink = url;
    if (!navigator.clipboard || !navigator.clipboard.writeText)
        return 0;
    navigator.clipboard.writeText(url).then(function () { console.log('breakfort: link copied: ' + url); },
                                            function (error) { console.warn('breakfort: the link could not be copied: ' + error); });
    return 1;
});
} // namespace

bool PageLink::Available() { return true; }
bool PageLink::CopyWithQuery(const std::string& query) { return BreakfortCopyLink(query.c_str()) != 0; }
#else
bool PageLink::Available() { return false; }
bool PageLink::CopyWithQuery(const std::string&) { return false; }
#endif

} // namespace bf
