#pragma once

#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int status = -1;        // exit status, or -1 when the program did not exit normally
    bool timedOut = false;  // killed for running past its time
    std::string out;
    std::string err;
};

// Runs the kelm binary with these arguments (no shell), waits for it and collects its output.
RunResult RunKelm(const std::vector<std::string>& arguments);
// Runs any program the same way; one still running after timeoutSeconds (when above 0) is killed.
RunResult RunProgram(const std::string& binary, const std::vector<std::string>& arguments,
                     double timeoutSeconds);

// A fresh, empty folder under the system's temporary folder.
std::string MakeTempFolder();

}  // namespace e2e
