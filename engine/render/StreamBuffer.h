#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace engine {

// A vertex array over one buffer refilled every draw (effects, the 2D layer). Made and used in
// one GL context; the context's end takes its names with it.
class StreamBuffer {
public:
    // A float attribute: its location, component count (1..4) and byte offset in a vertex.
    struct Attribute {
        std::uint32_t location;
        int components;
        std::size_t offset;
    };
    StreamBuffer(std::size_t stride, std::initializer_list<Attribute> attributes);
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Binds the vertex array and replaces the buffer's contents with bytes of data.
    void Fill(const void* data, std::size_t bytes);

private:
    std::uint32_t vao_ = 0;
    std::uint32_t vbo_ = 0;
    std::uint64_t glContext_ = 0;
};

}  // namespace engine
