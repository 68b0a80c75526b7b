#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/core/World.h"

namespace {

// Under the sanitizers every run takes its world apart, so that they see the teardown too.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTearDown = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kTearDown = true;
#else
constexpr bool kTearDown = false;
#endif
#else
constexpr bool kTearDown = false;
#endif

}  // namespace

int main(int argc, char** argv) {
    try {
        std::unique_ptr<engine::World> world;
        const int status = app::Run(app::ParseCommandLine(argc, argv), kTearDown ? nullptr : &world);
        if (world) {
            // The run is over and written: the process ends without destroying every object
            // (and every static) on the way out.
            std::cout.flush();
            std::cerr.flush();
            std::fflush(nullptr);
            std::_Exit(status);
        }
        return status;
    } catch (const app::UsageError& error) {
        std::cerr << "kelm: " << error.what() << " (see kelm --help)\n";
        return 2;
    }
}
