#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace bf::test {

/// A disk that takes no more, for the lifetime of the object: the process may not grow any
/// file past `bytes`, and the signal of such a write is ignored, so that the write fails as
/// on a full disk ("File too large") instead of ending the process.
class FullDisk {
public:
    explicit FullDisk(uintmax_t bytes) : mHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &mBefore);
        rlimit full = mBefore;
        full.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &mBefore);
        std::signal(SIGXFSZ, mHandler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit mBefore{};
    void (*mHandler)(int);
};

} // namespace bf::test
