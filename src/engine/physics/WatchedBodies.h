#pragma once

#include "engine/physics/Rigidbody.h"

#include <cstdint>
#include <vector>

namespace bf {

/// The bodies one watcher follows, one per key (the key is the place here): keeps each watch
/// on the body its key should follow, and lets every watch go when it goes.
class WatchedBodies {
public:
    explicit WatchedBodies(BodyWatcher& watcher) : mWatcher(watcher) {}
    ~WatchedBodies() { Resize(0); }
    WatchedBodies(const WatchedBodies&) = delete;
    WatchedBodies& operator=(const WatchedBodies&) = delete;

    /// From now on `key` follows `body` (null: nothing); the body it followed before is let go.
    void Watch(size_t key, Rigidbody* body) {
        if (key >= mBodies.size())
            mBodies.resize(key + 1, nullptr);
        if (mBodies[key] == body)
            return;
        if (mBodies[key] != nullptr)
            mBodies[key]->RemoveWatcher(mWatcher, static_cast<uint32_t>(key));
        mBodies[key] = body;
        if (body != nullptr)
            body->AddWatcher(mWatcher, static_cast<uint32_t>(key));
    }
    /// The body of `key` went (it forgot the watch itself).
    void Forget(size_t key) {
        if (key < mBodies.size())
            mBodies[key] = nullptr;
    }
    /// Keeps `count` keys; those beyond are let go.
    void Resize(size_t count) {
        for (size_t key = count; key < mBodies.size(); ++key)
            Watch(key, nullptr);
        mBodies.resize(count, nullptr);
    }

private:
    BodyWatcher& mWatcher;
    std::vector<Rigidbody*> mBodies;
};

} // namespace bf
