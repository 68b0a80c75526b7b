#pragma once

#include "engine/core/Signal.h"

namespace engine {

// The actions of a UI event (a button's click). A copy starts empty: a template's copy gets
// its actions bound in code, never the original's.
using UiEvent = Signal<>;

}  // namespace engine
