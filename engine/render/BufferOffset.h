#pragma once

#include <cstddef>

namespace engine {

// A byte offset into the bound buffer, in the pointer GL takes it as (glVertexAttribPointer and
// the like): the API leaves no way to pass it without turning the number into a pointer.
inline const void* BufferOffset(std::size_t bytes) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes the offset as a pointer
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace engine
