/*
 * Answers the bot's questions about the scene from lists filled on demand, so a repeated question
 * costs a short search instead of a walk over the world. Lookups by tag, by path and by body go
 * through Refresh first, which drops those lists when the world's lookup version moves. The camera
 * picture stands apart from them: TakePicture replaces it, and OnScreen only reads the last one
 * taken.
 */
#include "app/bot/BotSight.h"

#include <algorithm>
#include <charconv>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace app {

// The fresh_ flag forces the first call through even if the world's version equals the initial 0.
void BotSight::Refresh() {
    if (fresh_ && version_ == world_.LookupVersion()) return;
    version_ = world_.LookupVersion();
    fresh_ = true;
    tagged_.clear();
    found_.clear();
    roots_.clear();
    rootsTaken_ = false;
    texts_.clear();
    bodies_.clear();
}

const std::vector<engine::SceneObject*>& BotSight::AllWithTag(std::string_view tag) {
    Refresh();
    for (const auto& [key, objects] : tagged_) {
        if (key == tag) return objects;
    }
    // The returned reference points into tagged_: a lookup of a new tag may move the entries and a
    // refresh drops them, so callers should finish with it first.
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
    // World::Find's answer, from the roots taken once for all the paths: the world's search
    // would walk every object of the scene for each path, found or not.
    if (!rootsTaken_) {
        roots_ = world_.Roots();
        rootsTaken_ = true;
    }
    // "A/B/C" splits into root "A" and child path "B/C"; without a slash the whole path is the
    // root's name, and only an active root matches.
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    engine::SceneObject* found = nullptr;
    for (engine::SceneObject* root : roots_) {
        if (root->Name() != rootName) continue;
        if (slash == std::string_view::npos) {
            if (!root->ActiveSelf()) continue;
            found = root;
        } else {
            found = root->FindChild(path.substr(slash + 1));
        }
        // Roots may share a name, so one lacking the child doesn't end the search.
        if (found != nullptr) break;
    }
    // A miss is stored as null too, so an absent path isn't searched again until the scene
    // changes.
    return found_.emplace_back(std::string(path), found).second;
}

bool BotSight::Standing(engine::SceneObject& enemy) {
    Refresh();
    auto body = bodies_.find(enemy.Id());
    if (body == bodies_.end()) {
        // Inactive parts too: they count once they are active again, and are read as they are.
        // Gathered into one list, not a list per part: a body has many parts.
        body = bodies_.emplace(enemy.Id(), std::vector<engine::Collider*>{}).first;
        std::vector<engine::Collider*>& colliders = body->second;
        enemy.VisitSubtree([&](engine::SceneObject& part) {
            for (const auto& component : part.Components()) {
                if (auto* collider = dynamic_cast<engine::Collider*>(component.get());
                    collider != nullptr && collider->IsAlive())
                    colliders.push_back(collider);
            }
            return true;
        });
    }
    // A body with no colliders gives false, as does one left with only triggers.
    return std::any_of(body->second.begin(), body->second.end(), [](const engine::Collider* collider) {
        return !collider->isTrigger && collider->IsActiveAndEnabled();
    });
}

void BotSight::TakePicture() {
    const auto* renderer = world_.FindService<engine::Renderer>();
    const engine::Camera* camera = renderer == nullptr ? nullptr : renderer->MainCamera();
    if (camera == nullptr) {
        picture_.reset();
        return;
    }
    const engine::Vec2 screen = world_.GetService<engine::UiSystem>().ScreenSize();
    // With fog ending at 60 and a far clip of 100, the limit is 60.
    picture_ = Picture{camera->ProjectionOnto(screen), camera->nearClip,
                       camera->fog ? std::min(camera->farClip, camera->fogEnd) : camera->farClip};
}

bool BotSight::OnScreen(const engine::Vec3& point) const {
    if (!picture_) return false;
    const engine::Vec3 at = picture_->projection(point);
    const engine::Vec2 screen = picture_->projection.screenSize;
    return at.z > picture_->nearest && at.z < picture_->farthest && at.x >= 0.0f && at.x <= screen.x &&
           at.y >= 0.0f && at.y <= screen.y;
}

int BotSight::ShownNumber(std::string_view path) {
    const engine::SceneObject* object = Find(path);
    if (object == nullptr || !object->ActiveInHierarchy()) return 0;
    auto known =
        std::find_if(texts_.begin(), texts_.end(), [&](const auto& entry) { return entry.first == path; });
    // Find has already refreshed, so an entry still here belongs to the current scene; a missing
    // text component is remembered as null.
    if (known == texts_.end())
        known = texts_.insert(texts_.end(), {std::string(path), object->GetComponent<engine::UiText>()});
    const engine::UiText* text = known->second;
    if (text == nullptr) return 0;
    int number = 0;
    const std::string& shown = text->text;
    // Reads leading digits only: "12/30" gives 12, while "x3", an empty text or a number too large
    // for an int gives 0.
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), number);
    return error == std::errc{} ? number : 0;
}

}  // namespace app
