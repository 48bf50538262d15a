#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace bf {

class GameObject;
class Graphic;
class Text;

/// A short note that says why something did not happen ("No pierce shots left") and fades by
/// itself; it never takes a tap, so play goes on under it. A new note replaces the one showing.
class Toast : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Seconds of game time a note stays at full strength, then fades over `cFadeSeconds`.
    static constexpr float cHoldSeconds = 1.6f;
    static constexpr float cFadeSeconds = 0.5f;

    /// The note itself (a child, so this behaviour keeps running while it is hidden).
    Ref<GameObject> mPlate;
    /// Its text (none: the note always says what the scene wrote).
    Ref<Text> mText;
    /// This note's hold and fade, in seconds of game time.
    float mHoldSeconds = cHoldSeconds;
    float mFadeSeconds = cFadeSeconds;

    /// Shows `text` at full strength; a note already showing gives way to it.
    void Show(const std::string& text);
    /// Shows the note as it stands, or restarts its time.
    void Show();
    /// True while a note is on screen.
    bool showing() const;
    /// What the note says (also after it faded).
    std::string text() const;

    void Start() override;
    void Update() override;

private:
    void SetStrength(float strength);

    float mSecondsLeft = 0.0f;
    std::vector<Ref<Graphic>> mGraphics;
    std::vector<float> mAlphas;
};

} // namespace bf
