#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class FieldBuilder;
}

namespace game {

class FirstLoad;

// Releases the scene the start-up loader holds, when it starts. Its object is inactive when the
// scene opens and is switched on once the scene's presentation is over, so it starts after the
// loader's first step. Content type "NextScene".
class NextScene : public engine::BehaviourOf<NextScene> {
public:
    engine::Ref<FirstLoad> loading;  // the loader of the same scene; required

    static void DeclareFields(engine::FieldBuilder<NextScene>& fields);

protected:
    void Start() override;
};

}  // namespace game
