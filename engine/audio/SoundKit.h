#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class SoundClip;

// The game's sounds, synthesised on demand (mono, 44.1 kHz, peaks at 0.9 so nothing clips when
// cues overlap at their volumes):
//   "whoosh"   filtered noise sweep              "throw"   whoosh with a spinning flutter
//   "thud"     low wooden thud (catch, slam)     "hit"     short punchy body thump
//   "slam"     low boom under noise              "thunder" crackle and a rolling rumble
//   "zap"      electric buzz and zaps            "clang"   metallic weapon clang
//   "thwack"   arrow hitting a body              "tick"    arrow landing on the ground
//   "boom"     fire pot blast                    "click"   interface button
//   "music"    battle theme, 16 s, 120 bpm, A minor, loops seamlessly
//   "fanfare"  opening fanfare                   "win"     bright major jingle
//   "lose"     falling minor jingle
class SoundKit {
public:
    static const std::vector<std::string_view>& Names();
    // Null for a name not in the kit.
    static std::shared_ptr<SoundClip> Make(std::string_view name);
};

}  // namespace engine
