#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class UiButton;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// The tutorial. Its enemies come on at 0.5 s and the first skill button (the ground slam) at
// 0.75 s; a press of it offers the second (the throw) 0.5 s later in its place. A press of the
// second marks the tutorial done in the save at once and, 2.5 s later, selects the first level
// and loads "Loading". Without input it waits on the first button for ever. The buttons and
// the enemies start hidden. The hint texts, optional, follow the steps. Content type "Guide".
class Guide : public engine::BehaviourOf<Guide> {
public:
    engine::Ref<engine::UiButton> hitGroundButton;  // required
    engine::Ref<engine::UiButton> ThrowButton;      // required
    std::vector<engine::Ref<engine::Transform>> enemies;
    engine::Ref<engine::Transform> hintFirst;   // shown with the first button
    engine::Ref<engine::Transform> hintSecond;  // shown with the second
    engine::Ref<engine::Transform> hintDone;    // shown once the tutorial is done

    void ShowEnemies();
    void Show1stSkill();
    void ShowSecondSkillAfter();
    void ShowSecondSkill();
    void LoadScene();
    void LoadFirstLevel();

    static void DeclareFields(engine::FieldBuilder<Guide>& fields);
    static void DeclareOperations(engine::OperationList::Builder<Guide>& ops);

protected:
    void Start() override;
};

}  // namespace game
