#include "app/bot/BotSight.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace app {

void BotSight::Refresh() {
    if (fresh_ && version_ == world_.LookupVersion()) return;
    version_ = world_.LookupVersion();
    fresh_ = true;
    tagged_.clear();
    found_.clear();
    bodies_.clear();
}

const std::vector<engine::SceneObject*>& BotSight::AllWithTag(std::string_view tag) {
    Refresh();
    for (const auto& [key, objects] : tagged_) {
        if (key == tag) return objects;
    }
    return tagged_.emplace_back(std::string(tag), world_.FindAllWithTag(tag)).second;
}

engine::SceneObject* BotSight::WithTag(std::string_view tag) {
    // The first of them all is the one World::FindWithTag gives.
    const std::vector<engine::SceneObject*>& all = AllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

engine::SceneObject* BotSight::Find(std::string_view path) {
    Refresh();
    for (const auto& [key, object] : found_) {
        if (key == path) return object;
    }
    return found_.emplace_back(std::string(path), world_.Find(path)).second;
}

bool BotSight::Standing(engine::SceneObject& enemy) {
    Refresh();
    auto body = bodies_.find(enemy.Id());
    if (body == bodies_.end()) {
        // Inactive parts too: they count once they are active again, and are read as they are.
        body = bodies_.emplace(enemy.Id(), enemy.GetComponentsInChildren<engine::Collider>(true)).first;
    }
    return std::any_of(body->second.begin(), body->second.end(), [](const engine::Collider* collider) {
        return !collider->isTrigger && collider->IsActiveAndEnabled();
    });
}

}  // namespace app
