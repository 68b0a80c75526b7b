#pragma once

#include <cstdint>

namespace engine {

// Unique for the whole run and never reused: live objects and components count up from 1,
// templates count down from -1. A handle that keeps an id can always tell whether its target died.
using InstanceId = std::int64_t;

}  // namespace engine
