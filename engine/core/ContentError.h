#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A fault in the game's content: names the file, the JSON path inside it ("/objects/2/tag")
// and what is wrong. Loading stops at the first one.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string jsonPath, const std::string& problem)
        : std::runtime_error(file + ": at " + (jsonPath.empty() ? "/" : jsonPath) + ": " + problem),
          file_(std::move(file)),
          jsonPath_(std::move(jsonPath)) {}

    const std::string& File() const { return file_; }
    const std::string& JsonPath() const { return jsonPath_; }

private:
    std::string file_;
    std::string jsonPath_;
};

}  // namespace engine
