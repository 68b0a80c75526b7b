#pragma once

#include <string>

namespace engine {

struct Image;

// Writes pictures to disk.
class Screenshot {
public:
    // Writes the image as a PNG file (replacing one that exists). Throws std::runtime_error when
    // the image is empty or the file cannot be written.
    static void WritePng(const std::string& path, const Image& image);
};

}  // namespace engine
