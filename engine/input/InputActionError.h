#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A lookup of a map or an action name that the asset does not have.
class InputActionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
