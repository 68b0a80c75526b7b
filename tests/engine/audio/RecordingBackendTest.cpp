#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/RecordingBackend.h"

namespace engine::testing {
namespace {

// The log keeps names once and calls compactly: what comes back must be what went in, exactly,
// names long and short, repeated and new, the empty clip of an all-voices call, and times that
// are no round decimals.
TEST(RecordingBackendTest, TheLogGivesBackEveryCallExactlyInOrderAndAfterAClearOnlyTheNewOnes) {
    const std::vector<SoundEvent> calls{
        {0.1 + 0.2, "play", "music", 0.6f, "GameControl"},
        {1.0 / 3.0, "oneShot", "sfxHammerWhoosh", 0.25f, "Hero"},
        {2.0, "mute", "", 0.0f, ""},
        {2.5, "oneShot", "aClipNameLongerThanAShortString", 1.0f / 3.0f, "APlayerNameLongerThanAShortString"},
        {3.0, "oneShot", "sfxHammerWhoosh", 0.125f, "Hero"},
        {1e9 + 1e-6, "stop", "music", 0.6f, "GameControl"},
    };
    RecordingBackend backend;
    for (const SoundEvent& call : calls) backend.Record(call);
    EXPECT_EQ(backend.LogSize(), calls.size());
    EXPECT_EQ(backend.Log(), calls);

    backend.ClearLog();
    EXPECT_TRUE(backend.Log().empty());
    backend.Record(calls[3]);
    backend.Record({4.0, "unmute", "", 0.0f, ""});
    EXPECT_EQ(backend.Log(), (std::vector<SoundEvent>{calls[3], {4.0, "unmute", "", 0.0f, ""}}));
}

}  // namespace
}  // namespace engine::testing
