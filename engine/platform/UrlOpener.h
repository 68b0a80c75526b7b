#pragma once

#include <sys/types.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Service.h"

namespace engine {

class World;

// Opens links in the browser or in the app that handles their scheme. The link goes to the
// launcher program as one element of an argument vector (posix_spawnp), never through a
// shell, so nothing in it is interpreted. Every accepted link is listed in the report's
// "urls" section.
class UrlOpener : public Service {
public:
    enum class Mode {
        Record,  // list the link only (headless runs, tests)
        Launch,  // list it and start the launcher
    };

    explicit UrlOpener(World& world);
    ~UrlOpener() override;

    // Default: Launch while SDL's video runs on a real display (there is a window to come back
    // to), Record otherwise (no video, or SDL's offscreen or dummy driver). A set mode wins.
    void SetMode(std::optional<Mode> mode) { mode_ = mode; }
    Mode CurrentMode() const;
    // The program that opens links, looked up on PATH. Default "xdg-open".
    void SetLauncher(std::string program) { launcher_ = std::move(program); }

    // Opens url. Returns false when the link is refused (see IsAcceptable) or the launcher
    // could not be started; a refused link is not recorded.
    bool Open(const std::string& url);
    // Links accepted so far, in order.
    const std::vector<std::string>& Opened() const { return opened_; }

    // A link needs a scheme ("https:", "market:", "fb-messenger:") and no control characters.
    // The scheme rule also keeps a link from reading as an option of the launcher ("-x").
    static bool IsAcceptable(std::string_view url);

    // Collects launchers that have ended; with wait, waits for every one of them.
    void ReapChildren(bool wait);

    void Step(FramePhase phase) override;

private:
    std::optional<Mode> mode_;
    std::string launcher_ = "xdg-open";
    std::vector<std::string> opened_;
    std::vector<pid_t> children_;
};

}  // namespace engine
