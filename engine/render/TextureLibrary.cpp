/*
 * Hands out shared textures by name from one process-wide map, making a built-in one when its name
 * is first asked for. Find reports an unknown name as null and Get turns that into an exception.
 */
#include "engine/render/TextureLibrary.h"

#include <stdexcept>

#include "engine/render/ProceduralTextures.h"
#include "engine/render/Texture.h"

namespace engine {

TextureLibrary& TextureLibrary::Instance() {
    static TextureLibrary library;
    return library;
}

void TextureLibrary::Add(const std::string& name, std::shared_ptr<Texture> texture) {
    // Whoever already holds the replaced texture keeps it; only later lookups see the new one.
    textures_[name] = std::move(texture);
}

std::shared_ptr<Texture> TextureLibrary::Find(std::string_view name) {
    // The map is searched first, so a texture added as "white" takes the place of the built-in.
    if (auto found = textures_.find(name); found != textures_.end()) return found->second;
    std::shared_ptr<Texture> made;
    if (name == "white")
        made = Texture::Solid(255, 255, 255);
    else if (name == "softCircle")
        made = ProceduralTextures::SoftCircle();
    else if (name == "ring")
        made = ProceduralTextures::Ring();
    else if (name == "lightning")
        made = ProceduralTextures::JaggedStrips();
    else if (name == "noise")
        made = ProceduralTextures::Noise();
    if (made) textures_.emplace(std::string(name), made);
    return made;
}

std::shared_ptr<Texture> TextureLibrary::Get(std::string_view name) {
    auto texture = Find(name);
    if (!texture) throw std::out_of_range("unknown texture \"" + std::string(name) + "\"");
    return texture;
}

}  // namespace engine
