/*
 * Runs a program as a child process and returns its exit status and both output streams. The
 * streams go to files in a temporary folder, which are read only after the child has been reaped
 * and then removed with it. RunKelm is the same path with the built binary and no time limit.
 */
#include "RunKelm.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// POSIX leaves this declaration to the program. Passing it on gives the child the test's current
// environment, including variables set with setenv.
extern char** environ;

namespace e2e {
namespace {
std::string ReadAll(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelm-e2e-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

RunResult RunProgram(const std::string& binary, const std::vector<std::string>& arguments,
                     double timeoutSeconds) {
    // Output goes to files rather than pipes, so a chatty run can never block on a full pipe.
    const std::string folder = MakeTempFolder();
    const std::string outPath = folder + "/out";
    const std::string errPath = folder + "/err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all{binary};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // These pointers refer into the strings of all, which must therefore not grow or change until
    // the spawn. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, and it reports failure through its return value.
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + binary);
    int status = 0;
    RunResult result;
    if (timeoutSeconds <= 0.0) {
        waitpid(pid, &status, 0);
    } else {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        // With WNOHANG, waitpid returns 0 while the child still runs. Once it has ended, the call
        // reaps it, fills in status and ends the loop.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                // Reaps the killed child, so no zombie stays behind and it has stopped writing
                // before the files are read.
                waitpid(pid, &status, 0);
                result.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // A child may exit by itself just before the kill; timedOut still makes its status -1, as does
    // death by a signal.
    result.status = WIFEXITED(status) && !result.timedOut ? WEXITSTATUS(status) : -1;
    result.out = ReadAll(outPath);
    result.err = ReadAll(errPath);
    std::filesystem::remove_all(folder);
    return result;
}

RunResult RunKelm(const std::vector<std::string>& arguments) {
    return RunProgram(KELM_BINARY, arguments, 0.0);
}

}  // namespace e2e
