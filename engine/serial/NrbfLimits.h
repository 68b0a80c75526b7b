#pragma once

#include <cstddef>

namespace engine {

// Bounds that the reader enforces on untrusted input. A stream that exceeds one is rejected
// before anything of that size is allocated.
struct NrbfLimits {
    // Whole stream, bytes.
    std::size_t maxBytes = 16u << 20;
    // Objects nested inline inside member values or array elements (the top level is 1).
    int maxDepth = 64;
    // Objects of any kind (class instances, strings, arrays).
    std::size_t maxObjects = 1u << 16;
    // Member values plus array elements over the whole stream; null runs count every null.
    std::size_t maxValues = 1u << 20;
    // Members of one class record.
    std::size_t maxMembers = 1u << 12;
    // Elements of one array (the product of its lengths).
    std::size_t maxArrayLength = 1u << 20;
    // Dimensions of one array.
    int maxRank = 32;
    // Bytes of one length-prefixed string.
    std::size_t maxStringBytes = 1u << 20;
};

}  // namespace engine
