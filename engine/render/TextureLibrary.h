#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture;

// Textures by name, for content files ("texture": "lightning"). Process-wide, as textures
// outlive scenes and worlds. The built-ins are made on first use: "white", "softCircle",
// "ring", "lightning" (four strips) and "noise". Main thread only.
class TextureLibrary {
public:
    static TextureLibrary& Instance();

    // A later texture of the same name replaces the earlier one.
    void Add(const std::string& name, std::shared_ptr<Texture> texture);
    // Null when the name is unknown.
    std::shared_ptr<Texture> Find(std::string_view name);
    // Throws std::out_of_range naming the texture when it is unknown.
    std::shared_ptr<Texture> Get(std::string_view name);

private:
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
