#pragma once

namespace engine {

// Loading the GL driver is the biggest part of opening an offscreen window (a CPU driver brings
// a compiler of some 100 MB to map and relocate). A run that knows it will draw offscreen starts
// the load on another thread while its content loads; Window::Open waits for it to finish, so
// SDL finds the libraries mapped and the display up. Where threads are not available, or off
// desktop Linux, this does nothing.
class OffscreenDriver {
public:
    // Starts the load once; later calls do nothing.
    static void StartLoading();
    // Returns once a load started is done (at once when none was).
    static void WaitLoaded();
};

}  // namespace engine
