/*
 * Hands accepted links to a launcher process, or to the browser's window.open on the web, and
 * keeps a list of them for the report. Open checks the link, records it and only then asks
 * CurrentMode whether to start anything. A started launcher stays in children_ until ReapChildren
 * collects it, in the input phase, before the next launch or on destruction.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/Report.h"
#include "engine/core/World.h"

extern char** environ;

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {
// A link from the page opens in a new tab, which knows nothing of the game's page.
EM_JS(int, OpenInNewTab, (const char* url), {
    var opened = window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return opened == null ? 0 : 1;
});
}  // namespace
#endif

UrlOpener::UrlOpener(World& world) {
    world.GetService<Report>().SetSection("urls", [this] { return nlohmann::json(opened_); });
}

UrlOpener::~UrlOpener() {
    // Does not wait, so a launcher that is still running cannot hold up the shutdown.
    ReapChildren(false);
}

UrlOpener::Mode UrlOpener::CurrentMode() const {
    if (mode_) return *mode_;
    // Headless runs have no video, or only SDL's offscreen driver for screenshots.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return Mode::Record;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
        return Mode::Record;
    return Mode::Launch;
}

bool UrlOpener::IsAcceptable(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // '-' is allowed later in a scheme but not first, so "-x:y" is refused.
    if (!isAlpha(url[0])) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = url[i];
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    }
    for (const char c : url) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // text would count as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsAcceptable(url)) {
        std::cerr << "kelm: refused to open a link without a scheme or with control characters\n";
        return false;
    }
    // Recorded before the launch, so a link stays listed even when its launcher fails to start and
    // Open returns false.
    opened_.push_back(url);
    if (CurrentMode() == Mode::Record) return true;
#ifdef __EMSCRIPTEN__
    // With noopener a browser may answer null even though the tab opened; a blocked pop-up
    // cannot be told apart, so the link counts as opened.
    OpenInNewTab(url.c_str());
    return true;
#else
    ReapChildren(false);
    // argv takes pointers to mutable characters, hence the local copies.
    std::string program = launcher_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself instead of setting errno.
    const int status = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (status != 0) {
        std::cerr << "kelm: cannot start " << program << ": " << std::strerror(status) << '\n';
        return false;
    }
    children_.push_back(pid);
    return true;
#endif
}

void UrlOpener::ReapChildren(bool wait) {
    // The index advances only past running children, because erasing moves the next pid into the
    // same place.
    for (std::size_t i = 0; i < children_.size();) {
        int status = 0;
        pid_t done = 0;
        do {
            done = ::waitpid(children_[i], &status, wait ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        if (done == 0) {
            ++i;  // still running
            continue;
        }
        // A waitpid error such as ECHILD also ends here, so a pid that cannot be waited for is
        // dropped, not retried.
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void UrlOpener::Step(FramePhase phase) {
    if (phase == FramePhase::Input && !children_.empty()) ReapChildren(false);
}

}  // namespace engine
