#pragma once

#include "engine/core/Signal.h"

namespace engine {

class InputCallbackContext;

// The subscribers of one phase of one action (started, performed or canceled).
using InputActionEvent = Signal<const InputCallbackContext&>;

}  // namespace engine
