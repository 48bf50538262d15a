#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace bf {

class GameObject;
class Graphic;
class Text;

/// A small note that fades by itself ("Progress could not be saved", "Replay not saved: No
/// space left on device"); it never takes a tap,
/// so the game goes on under it.
class SaveNotice : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The live notice; none in scenes without the main UI.
    static SaveNotice* mInstance;
    /// Seconds of game time the note stays at full strength, then fades over `cFadeSeconds`.
    static constexpr float cHoldSeconds = 2.5f;
    static constexpr float cFadeSeconds = 0.75f;

    SaveNotice();
    ~SaveNotice() override;

    /// The note itself (a child, so this behaviour keeps running while it is hidden).
    Ref<GameObject> mPlate;

    /// Shows the note on the live notice, or restarts its time; nothing without one.
    static void Show();
    /// The same with `text` in place of the note's own words, for this showing only.
    static void Show(const std::string& text);
    /// The words on the plate now.
    std::string text() const;
    /// True while the note is on screen.
    bool showing() const;

    void Start() override;
    void Update() override;

private:
    void SetStrength(float strength);

    float mSecondsLeft = 0.0f;
    std::vector<Ref<Graphic>> mGraphics;
    Ref<Text> mText;
    std::string mOwnText;
    std::vector<float> mAlphas;
};

} // namespace bf
