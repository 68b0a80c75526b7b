#pragma once

#include <string_view>

namespace engine {

// Facts about the running build.
class AppInfo {
public:
    // The application identifier, a build setting (KELM_APP_ID), such as "com.quillmarsh.kelm".
    // A differently named build reports its own.
    static std::string_view Identifier();
};

}  // namespace engine
