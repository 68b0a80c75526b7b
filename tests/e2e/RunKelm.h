#pragma once

#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs the kelm binary with these arguments (no shell), waits for it and collects its output.
RunResult RunKelm(const std::vector<std::string>& arguments);

// A fresh, empty folder under the system's temporary folder.
std::string MakeTempFolder();

}  // namespace e2e
