#pragma once

#include "TestSandbox.h"
#include "app/App.h"

#include <string>

namespace bf::test {

/// The options of a headless game on the repository's content, its data in the folder `sub` of
/// the running test's sandbox.
inline app::Options HeadlessOptions(const std::string& sub) {
    app::Options options;
    options.dataDir = (TestSandbox::Current().dataFolder() / sub).string();
    options.contentDir = BF_SOURCE_DIR;
    options.headless = true;
    return options;
}

} // namespace bf::test
