#include "app/SceneSwitchMemory.h"

#include <cstdlib>  // first: it tells which C library this is (__GLIBC__)
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/ui/Font.h"

namespace app {

void SceneSwitchMemory::OnSceneUnloaded() {
    // Sizes that neither the scene going nor the one coming (prepared ahead) used.
    engine::Font::CloseUnused();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace app
