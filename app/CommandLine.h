#pragma once

#include <stdexcept>
#include <string>

#include "app/Options.h"

namespace app {

// A command line that cannot be run; its message is the one line the user sees.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses kelm's options. --help prints the usage and exits 0; anything wrong throws UsageError.
Options ParseCommandLine(int argc, char** argv);

}  // namespace app
