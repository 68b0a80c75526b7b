#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"

namespace engine {
class World;
}

namespace game {

// A behaviour that fills a list root with copies of a row template, one per entry of its
// catalogue. The content check lays such a list out with as many rows as the catalogue holds
// (UiLayoutCheck), so a list that cannot show them all is refused before anyone plays.
class RowFiller {
public:
    struct Plan {
        const engine::Transform* listRoot = nullptr;  // nullptr: none set
        const engine::TemplateRef* rowTemplate = nullptr;
        std::size_t rows = 0;  // as many as the catalogue the content sets holds (0: none set)
    };
    virtual ~RowFiller() = default;
    virtual Plan PlannedRows() const = 0;
};

// Empties the list root (its children go at the end of the frame) and makes `count` rows from
// the row template under it, keeping the template's local pose, in order. Returns each row's
// component of type Row. Throws std::runtime_error naming the template when it is missing or
// carries no Row, so a broken screen says what is wrong instead of showing an empty list.
std::vector<engine::SceneObject*> RebuildRowObjects(engine::World& world, engine::Transform& listRoot,
                                                    const engine::TemplateRef& rowTemplate,
                                                    std::size_t count);

template <class Row>
std::vector<Row*> RebuildRows(engine::World& world, engine::Transform& listRoot,
                              const engine::TemplateRef& rowTemplate, std::size_t count) {
    std::vector<Row*> rows;
    for (engine::SceneObject* object : RebuildRowObjects(world, listRoot, rowTemplate, count)) {
        Row* row = object->GetComponent<Row>();
        if (row == nullptr)
            throw std::runtime_error("row template \"" + rowTemplate.Name() + "\" carries no row behaviour");
        rows.push_back(row);
    }
    return rows;
}

}  // namespace game
