#pragma once

#include "engine/core/Signal.h"

namespace engine {

// One event of an advertisement: handlers get the sender (the ad) and the event data, on the
// main thread.
template <class Sender, class Data>
using AdEvent = Signal<Sender&, const Data&>;

}  // namespace engine
