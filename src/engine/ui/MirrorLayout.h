#pragma once

#include "engine/core/ActiveList.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <vector>

namespace bf {

class RectTransform;

/// Mirrors the horizontal placement (anchors, pivot, position) of every child of its object,
/// and of the object itself when asked, while `sMirrored` is on: a left-handed layout. It is a
/// property of the layout, so a child added later follows it too; the sizes, the drawing of
/// each part and the children's own contents are left as they are.
class MirrorLayout : public Behaviour {
public:
    /// Its place in `ActiveList<MirrorLayout>`.
    ActiveSlot mActiveSlot;
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Mirrored or not, for every layout at once.
    static bool mirrored() { return sMirrored; }
    /// Turns every live layout at once; layouts asleep follow when they wake.
    static void SetMirrored(bool mirrored);

    /// Also mirrors the object's own place in its parent (a counter in a corner).
    bool mMirrorSelf = false;

    ~MirrorLayout() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Brings every child (and the object itself) to the current state.
    void Apply();

private:
    void Bring(RectTransform& rect);

    static bool sMirrored;
    std::vector<Ref<RectTransform>> mFlipped;
};

} // namespace bf
