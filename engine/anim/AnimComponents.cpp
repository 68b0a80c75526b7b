/*
 * Makes the two animation component types known to the shared ComponentRegistry under the names
 * that content files use.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents() {
    ComponentRegistry::Instance().Register<Animator>("Animator");
    ComponentRegistry::Instance().Register<ClipPlayer>("ClipPlayer");
}

}  // namespace engine
