/*
 * Hands out context serials by counting up from 1, so End never makes a serial available again.
 */
#include "engine/render/GlContext.h"

namespace engine {
namespace {
std::uint64_t gCurrent = 0;
std::uint64_t gLast = 0;
}  // namespace

std::uint64_t GlContext::Current() {
    return gCurrent;
}

std::uint64_t GlContext::Begin() {
    gCurrent = ++gLast;
    return gCurrent;
}

void GlContext::End() {
    gCurrent = 0;
}

}  // namespace engine
