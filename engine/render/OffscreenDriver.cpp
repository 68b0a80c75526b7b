#include "engine/render/OffscreenDriver.h"

#include <mutex>
#include <thread>

#include "engine/core/Threads.h"
#include "engine/render/DriverAllocations.h"

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#define KELM_EGL_WARM_UP 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#endif

namespace engine {
namespace {

#ifdef KELM_EGL_WARM_UP
// The first step of SDL's offscreen EGL: the libraries it opens by these names, then the first
// device whose display initialises. Mesa hands SDL's later call the same display, already up.
// Nothing here is closed: SDL opens the same libraries and terminates its display itself.
void LoadDriver() {
    const DriverAllocations driver;
    void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (egl == nullptr) return;
    dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_LOCAL);
    auto getProc = reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(dlsym(egl, "eglGetProcAddress"));
    auto initialize = reinterpret_cast<PFNEGLINITIALIZEPROC>(dlsym(egl, "eglInitialize"));
    if (getProc == nullptr || initialize == nullptr) return;
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(getProc("eglQueryDevicesEXT"));
    auto platformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(getProc("eglGetPlatformDisplayEXT"));
    if (queryDevices == nullptr || platformDisplay == nullptr) return;
    constexpr EGLint kMaxDevices = 8;
    EGLDeviceEXT devices[kMaxDevices];
    EGLint count = 0;
    if (queryDevices(kMaxDevices, devices, &count) != EGL_TRUE) return;
    for (EGLint i = 0; i < count; ++i) {
        EGLDisplay display = platformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
        if (display != EGL_NO_DISPLAY && initialize(display, nullptr, nullptr) == EGL_TRUE) return;
    }
}
#endif

// Joined at exit when no window waited for it.
struct Loader {
    std::mutex mutex;
    std::thread thread;
    bool started = false;
    ~Loader() {
        if (thread.joinable()) thread.join();
    }
};

Loader& TheLoader() {
    static Loader loader;
    return loader;
}

}  // namespace

void OffscreenDriver::StartLoading() {
#ifdef KELM_EGL_WARM_UP
    if (!ThreadsAvailable()) return;
    Loader& loader = TheLoader();
    const std::lock_guard lock(loader.mutex);
    if (loader.started) return;
    loader.started = true;
    loader.thread = std::thread(LoadDriver);
#endif
}

void OffscreenDriver::WaitLoaded() {
    Loader& loader = TheLoader();
    const std::lock_guard lock(loader.mutex);
    if (loader.thread.joinable()) loader.thread.join();
}

}  // namespace engine
