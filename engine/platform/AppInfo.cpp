/*
 * Returns a build-time macro as a view, with no run-time lookup.
 */
#include "engine/platform/AppInfo.h"

#ifndef KELM_APP_ID
#error "KELM_APP_ID must be set by the build"
#endif

namespace engine {

std::string_view AppInfo::Identifier() {
    return KELM_APP_ID;
}

}  // namespace engine
