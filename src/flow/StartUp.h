#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace bf {

/// The first scene's behaviour: counts the launches of the day and moves on to "LoadGame".
class StartUp : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    void Start() override;

    /// Adds one launch on `today` ("yyyyMMdd") to the preferences "Today" and "StartUp";
    /// returns the new count.
    static int CountLaunch(const std::string& today);
    /// The local date as "yyyyMMdd".
    static std::string LocalDate();
};

} // namespace bf
