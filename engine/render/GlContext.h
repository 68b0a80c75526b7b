#pragma once

#include <cstdint>

namespace engine {

// Tells GPU resources which GL context they live in. The window makes one context at a time;
// each gets a new serial. A texture or mesh uploaded into an earlier context (a closed window, a
// previous test) uploads again instead of using a name that now means something else, and
// frees its GL name only while its own context is still current.
class GlContext {
public:
    // The serial of the current context; 0 while none exists.
    static std::uint64_t Current();
    // Called by the window right after making a context current; returns its serial.
    static std::uint64_t Begin();
    // Called by the window before destroying its context.
    static void End();
};

}  // namespace engine
