#include "app/sandbox/DemoParts.h"

namespace app {

void AddInputDemo(engine::World&) {}

}  // namespace app
