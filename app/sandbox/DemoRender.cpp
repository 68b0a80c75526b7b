#include "app/sandbox/DemoParts.h"

namespace app {

void AddRenderDemo(engine::World&) {}

}  // namespace app
