#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/ShaderSources.h"

namespace engine {

// A linked GLSL ES 3.00 program. Construction needs a current GL context; a stage that does not
// compile or a program that does not link throws std::runtime_error naming the program, the
// stage and the driver's log.
class ShaderProgram {
public:
    explicit ShaderProgram(const ShaderSource& source);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    const std::string& Name() const { return name_; }
    // Linked from the binary a run before stored (ProgramCache), not from the sources.
    bool FromCache() const { return fromCache_; }
    void Use() const;
    // The location of a uniform, -1 when the program has none of that name (setting -1 is a no-op).
    int Uniform(const char* name) const;

private:
    std::string name_;
    std::uint32_t program_ = 0;
    std::uint64_t glContext_ = 0;
    bool fromCache_ = false;
    mutable std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
