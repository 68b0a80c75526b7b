/*
 * Runs the app from its command line and turns a usage error into status 2.
 */
#include <iostream>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    try {
        return app::Run(app::ParseCommandLine(argc, argv));
    } catch (const app::UsageError& error) {
        std::cerr << "kelm: " << error.what() << " (see kelm --help)\n";
        return 2;
    }
}
