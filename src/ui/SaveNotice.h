#pragma once

#include "ui/Toast.h"

#include <string>

namespace bf {

/// A small note that fades by itself ("Progress could not be saved", "Replay not saved: No
/// space left on device"); it never takes a tap, so the game goes on under it.
class SaveNotice : public Toast {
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

    /// Shows the note's own words on the live notice, or restarts its time; nothing without one.
    static void Show();
    /// The same with `text` in place of the note's own words, for this showing only.
    static void Show(const std::string& text);

    /// Hooks the notice to every refused save, then readies the note.
    void Start() override;

private:
    void FindText();

    std::string mOwnText;
};

} // namespace bf
