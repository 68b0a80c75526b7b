/*
 * Runs the PlayerDatabase singleton against real files in a temporary folder: first start, reload,
 * damaged files, failed writes, grouped saves and a process killed while saving. A test usually
 * puts bytes in the save file's place, calls create() or Save(), and then compares the record in
 * memory, the file on disk and the lines on stderr. The file is read back through PlayerDataFormat
 * and not through the database, so memory and disk are checked apart. The instance and the data
 * path are global to the process, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/DataDirectory.h"
#include "engine/serial/NrbfWriter.h"
#include "game/data/PlayerDataFormat.h"
#include "game/data/PlayerDatabase.h"
#include "game/data/SaveFile.h"
#include "game/data/SaveReport.h"
#include "tests/game/data/SaveFixtures.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;

// Replaces what the file held. Tests use it to change the save behind the instance's back.
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Decodes the file without touching the instance. A file that cannot be decoded marks the test as
// failed but still returns an empty optional, so a caller that must not go on has to assert on the
// result.
std::optional<PlayerData> Load(const fs::path& path) {
    std::string error;
    auto data = PlayerDataFormat::Read(ReadBytes(path.string()), error);
    EXPECT_TRUE(data) << error;
    return data;
}

// Each test gets an empty data folder and no instance.
class PlayerDatabaseTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for tests within one process. Removing the folder clears leftovers of an earlier
    // process that had the same id.
    void SetUp() override {
        static int counter = 0;
        folder_ = fs::temp_directory_path() /
                  ("kelm-save-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(folder_);
        engine::SetPersistentDataPath(folder_);
        PlayerDatabase::DestroyInstance();
    }
    // The instance goes before its folder does. Owner permissions are added back first, because
    // remove_all cannot empty a folder it may not write to.
    void TearDown() override {
        PlayerDatabase::DestroyInstance();
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }
    fs::path File() const { return folder_ / PlayerDatabase::fileName; }

    fs::path folder_;
};

TEST_F(PlayerDatabaseTest, FirstRunWritesTheDefaults) {
    EXPECT_EQ(PlayerDatabase::instance(), nullptr);
    PlayerDatabase& database = PlayerDatabase::create();
    EXPECT_EQ(PlayerDatabase::instance(), &database);
    // The defaults must be in memory and in the file alike, so the first start itself writes a
    // save.
    EXPECT_EQ(database.playerData, PlayerData{});
    ASSERT_TRUE(fs::exists(File()));
    EXPECT_EQ(Load(File()), PlayerData{});
    EXPECT_EQ(SaveReport(database.playerData),
              nlohmann::json::parse(
                  R"({"coins":0,"lightning":4,"thunder":4,"levels":[],"guided":false,"win":false})"));
}

TEST_F(PlayerDatabaseTest, WinningLevelZeroOnAFreshSaveLeavesKeysZeroAndOne) {
    PlayerDatabase& database = PlayerDatabase::create();
    database.playerData.levels.Set(0, true);
    database.Save();
    database.playerData.levels.Set(1, true);
    database.Save();
    // Without this, create() would reuse the living instance; a new one has to get its levels from
    // the file.
    PlayerDatabase::DestroyInstance();

    const PlayerData& reloaded = PlayerDatabase::create().playerData;
    EXPECT_EQ(reloaded.levels.Keys(), (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(SaveReport(reloaded)["levels"], nlohmann::json::parse("[0, 1]"));
}

// A second create() reads the file again but keeps the object, so references and pointers to the
// database or its playerData stay valid across a reload.
TEST_F(PlayerDatabaseTest, CreateAgainReloadsIntoTheSameRecord) {
    PlayerDatabase& database = PlayerDatabase::create();
    const PlayerData* record = &database.playerData;
    const PlayerData stored = testing::WithLevels(40);
    WriteBytes(File(), PlayerDataFormat::Write(stored, PlayerDatabase::LibraryName()));

    EXPECT_EQ(&PlayerDatabase::create(), &database);
    EXPECT_EQ(&database.playerData, record);
    EXPECT_EQ(database.playerData, stored);
}

TEST_F(PlayerDatabaseTest, LoadDataWithoutAFileChangesNothing) {
    PlayerDatabase& database = PlayerDatabase::create();
    fs::remove(File());
    // An unsaved value that differs from the default: it would be lost if a missing file reset the
    // record.
    database.playerData.coins = 55;
    database.loadData();
    EXPECT_EQ(database.playerData.coins, 55);
    EXPECT_FALSE(fs::exists(File()));
}

// Returns the bytes of one kind of broken save. The first kinds cut or alter a valid file; the
// later ones are written by hand as a header that names root id 1, a faulty body and an end
// record. The names must match those in the test list below, since an unknown one falls through to
// a stream without a body.
std::vector<std::uint8_t> Damaged(const std::string& kind) {
    auto valid = PlayerDataFormat::Write(testing::WithLevels(3), "Game");
    if (kind == "empty") return {};
    if (kind == "cut in the header") return {valid.begin(), valid.begin() + 7};
    if (kind == "cut in the middle") {
        return {valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2)};
    }
    // Drops a single byte, so the record's data is complete and just the end of the stream is
    // missing.
    if (kind == "cut before the end") return {valid.begin(), valid.end() - 1};
    if (kind == "text") return {'c', 'o', 'i', 'n', 's', '=', '9'};
    if (kind == "reference cycle") {
        // levels points back at the record itself instead of at the dictionary (id 3).
        const std::vector<std::uint8_t> toDictionary = {9, 3, 0, 0, 0};
        // Finds the reference to object 3. The id follows the first byte with its low byte first,
        // so setting at[1] to 1 turns 3, 0, 0, 0 into id 1, the root.
        auto at = std::search(valid.begin(), valid.end(), toDictionary.begin(), toDictionary.end());
        at[1] = 1;
        return valid;
    }
    engine::NrbfWriter out;
    out.Header(1);
    if (kind == "length past the end") {
        out.Raw(std::vector<std::uint8_t>{6, 1, 0, 0, 0, 0xFF, 0xFF, 0x03});
    } else if (kind == "huge count") {
        // The count is the largest 32-bit signed integer and no element follows, so a reader that
        // reserves memory by the count alone would ask for far too much.
        out.ArraySingleObject(1, 0x7FFFFFFF);
    } else if (kind == "deep nesting") {
        engine::NrbfClassInfo holder;
        holder.name = "System.Object";
        holder.memberNames = {"next"};
        holder.memberTypes = {engine::NrbfTypeInfo::Simple(engine::NrbfBinaryType::Object)};
        out.Class(1, holder);
        // Object 1 defines the class and the others, with ids 2 to 5001, reuse its layout. Each
        // one is the "next" member of the object before it, and the null after the loop ends the
        // innermost. A reader that recurses without a limit would go 5000 levels deep.
        for (int i = 0; i < 5000; ++i) out.ClassWithId(2 + i, 1);
        out.ObjectNull();
    } else if (kind == "missing id") {
        out.ArraySingleObject(1, 1);
        // No object in the stream has id 42, so the reference cannot be resolved.
        out.MemberReference(42);
    } else if (kind == "wrong root class") {
        // The stream is well formed here; the root is a string with the class's name instead of an
        // object of that class.
        out.ObjectString(1, "PlayerData");
    }
    out.MessageEnd();
    return out.Take();
}

// The base fixture already derives from Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BadSaveFile : public PlayerDatabaseTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadSaveFile, IsKeptAsideAndTheDefaultsAreWritten) {
    const auto bad = Damaged(GetParam());
    WriteBytes(File(), bad);
    ::testing::internal::CaptureStderr();
    PlayerDatabase& database = PlayerDatabase::create();
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(database.playerData, PlayerData{});
    EXPECT_EQ(Load(File()), PlayerData{});
    fs::path kept = File();
    kept += ".bad";
    // The copy must match byte for byte, so nothing of the player's file is lost even though it
    // could not be read.
    EXPECT_EQ(ReadBytes(kept.string()), bad);
    EXPECT_NE(said.find("kept it as quillmarsh.kelm.save.bad"), std::string::npos) << said;
    // One newline means one line of report, however the file was damaged.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadSaveFile,
                         ::testing::Values("empty", "cut in the header", "cut in the middle",
                                           "cut before the end", "text", "length past the end", "huge count",
                                           "deep nesting", "missing id", "reference cycle",
                                           "wrong root class"),
                         [](const auto& param) {
                             std::string name = param.param;
                             // GoogleTest does not allow spaces in test names, so "cut in the
                             // header" becomes cut_in_the_header.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(PlayerDatabaseTest, KeptFilesAreNeverReplaced) {
    for (int round = 1; round <= 3; ++round) {
        // The single byte is the round's number and shows later which round a kept copy came from.
        // From the second round on it overwrites the defaults that the previous create() wrote.
        WriteBytes(File(), {static_cast<std::uint8_t>(round)});
        ::testing::internal::CaptureStderr();
        PlayerDatabase::create();
        ::testing::internal::GetCapturedStderr();
    }
    const auto kept = [this](const char* suffix) {
        fs::path path = File();
        path += suffix;
        return ReadBytes(path.string());
    };
    // The first copy gets the plain suffix and numbering starts at 2, so there is no ".bad-1".
    EXPECT_EQ(kept(".bad"), std::vector<std::uint8_t>{1});
    EXPECT_EQ(kept(".bad-2"), std::vector<std::uint8_t>{2});
    EXPECT_EQ(kept(".bad-3"), std::vector<std::uint8_t>{3});
}

TEST_F(PlayerDatabaseTest, AFileThatCannotBeReadIsKeptAside) {
    // A folder in the file's place cannot be read, even by a privileged user.
    fs::create_directories(File() / "inside");
    ::testing::internal::CaptureStderr();
    PlayerDatabase& database = PlayerDatabase::create();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("unreadable"), std::string::npos) << said;
    EXPECT_EQ(database.playerData, PlayerData{});
    // The folder was moved out of the way, and a regular file with the defaults took its place.
    EXPECT_TRUE(fs::is_regular_file(File()));
    fs::path kept = File();
    kept += ".bad";
    EXPECT_TRUE(fs::exists(kept / "inside"));
}

TEST_F(PlayerDatabaseTest, APipeInTheFilesPlaceIsKeptAsideWithoutWaitingOnIt) {
    // Opening a pipe for reading waits for a writer; the start must not.
    fs::create_directories(folder_);
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    ::testing::internal::CaptureStderr();
    // If the start opened the pipe, the test would hang at this call instead of failing, as
    // nothing ever writes to it.
    PlayerDatabase& database = PlayerDatabase::create();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
    EXPECT_EQ(database.playerData, PlayerData{});
    EXPECT_TRUE(fs::is_regular_file(File()));
    fs::path kept = File();
    kept += ".bad";
    EXPECT_TRUE(fs::is_fifo(kept));
}

TEST_F(PlayerDatabaseTest, AnUnreadableFileThatCannotBeKeptAsideIsNeverOverwritten) {
    // Every name for a kept copy is taken, so the bad file has to stay where it is.
    fs::create_directories(folder_);
    const std::vector<std::uint8_t> bad{'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
    WriteBytes(File(), bad);
    // Takes ".bad" and then ".bad-2" to ".bad-1000", 1000 names in all.
    for (int n = 1; n <= 1000; ++n) {
        fs::path kept = File();
        kept += n == 1 ? std::string{".bad"} : ".bad-" + std::to_string(n);
        WriteBytes(kept, {});
    }
    ::testing::internal::CaptureStderr();
    PlayerDatabase& database = PlayerDatabase::create();
    database.playerData.coins = 40;
    database.Save();
    database.Save();
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The start and both saves run into the same obstacle, yet one line is reported for all three.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("progress is kept in memory"), std::string::npos) << said;
    EXPECT_EQ(ReadBytes(File().string()), bad);
    EXPECT_EQ(database.playerData.coins, 40);

    // Once a name frees up, the next save sets the bad file aside and writes the record.
    fs::path freed = File();
    // The last name in the sequence, so the search for a free one has to go all the way to 1000.
    freed += ".bad-1000";
    fs::remove(freed);
    database.Save();
    EXPECT_EQ(ReadBytes(freed.string()), bad);
    EXPECT_EQ(Load(File())->coins, 40);
}

TEST_F(PlayerDatabaseTest, AFailedWriteKeepsRecordAndOldFileAndIsReportedOnce) {
    PlayerDatabase& database = PlayerDatabase::create();
    database.playerData.coins = 10;
    database.Save();
    const auto before = ReadBytes(File().string());

    // A folder under the temporary file's name makes every write fail.
    fs::path blocker = File();
    blocker += SaveFile::kTemporarySuffix;
    // The folder gets a child because an empty one could be removed or replaced like a leftover
    // file.
    fs::create_directories(blocker / "x");
    ::testing::internal::CaptureStderr();
    database.playerData.coins = 20;
    database.Save();
    database.playerData.coins = 30;
    database.Save();
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("cannot save"), std::string::npos) << said;
    EXPECT_EQ(database.playerData.coins, 30);
    // The write fails before the save file itself is touched, so it still holds the 10 coins saved
    // earlier.
    EXPECT_EQ(ReadBytes(File().string()), before);

    fs::remove_all(blocker);
    // The record has not changed since the failed save, but the file still holds 10 coins, so this
    // save must write. Its success also makes the next failure count as new.
    database.Save();
    EXPECT_EQ(Load(File())->coins, 30);

    fs::create_directories(blocker / "x");
    ::testing::internal::CaptureStderr();
    // The value has to change again: a save of what the file already holds writes nothing and so
    // would not run into the blocked name.
    database.playerData.coins = 40;
    database.Save();
    said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1)
        << "a new failure after a success is reported again";
}

// A save that would write what the file holds leaves the file alone; a change of the record, or
// of the file behind the instance's back, writes it again.
TEST_F(PlayerDatabaseTest, ASaveOfWhatTheFileHoldsWritesNothing) {
    PlayerDatabase& database = PlayerDatabase::create();
    // The stamp stands for the state of the file on disk; if it stays equal, the file was not
    // written again.
    const auto stamp = [&] { return SaveFile::StampOf(File()); };
    const auto written = stamp();
    ASSERT_TRUE(written);
    database.Save();
    EXPECT_EQ(stamp(), written) << "an unchanged record";

    database.playerData.coins = 5;
    database.Save();
    EXPECT_NE(stamp(), written);
    EXPECT_EQ(Load(File())->coins, 5);

    // Another record written over the file, a file removed: the next save puts the record back.
    WriteBytes(File(), PlayerDataFormat::Write(testing::WithLevels(3), PlayerDatabase::LibraryName()));
    // The record equals the one last saved, so comparing it with that alone would skip this write.
    // The save also has to notice that the file has changed.
    database.Save();
    EXPECT_EQ(Load(File())->coins, 5);
    fs::remove(File());
    database.Save();
    EXPECT_EQ(Load(File())->coins, 5);

    // A file read back into the record is known as well.
    PlayerDatabase::create();
    // The create() above loaded the file again, so the save that follows has nothing to add and
    // must leave the stamp as it is.
    const auto read = stamp();
    database.Save();
    EXPECT_EQ(stamp(), read);
}

TEST_F(PlayerDatabaseTest, SavesWithinAScopeWriteOnceAtItsEnd) {
    PlayerDatabase& database = PlayerDatabase::create();
    const auto before = ReadBytes(File().string());
    {
        const PlayerDatabase::SaveScope outer;
        database.playerData.coins = 7;
        database.Save();
        {
            // Scopes nest: the end of the inner one must not write while the outer one is still
            // open.
            const PlayerDatabase::SaveScope inner;
            database.playerData.win = true;
            database.Save();
        }
        EXPECT_EQ(ReadBytes(File().string()), before) << "nothing is written before the last scope ends";
    }
    const auto saved = Load(File());
    EXPECT_EQ(saved->coins, 7);
    EXPECT_TRUE(saved->win);

    // A scope without a save writes nothing.
    const auto stamp = SaveFile::StampOf(File());
    // Changed without a call to Save(), so the end of the scope below has nothing to write; a
    // scope delays saves but does not make one.
    database.playerData.coins = 8;
    { const PlayerDatabase::SaveScope idle; }
    EXPECT_EQ(SaveFile::StampOf(File()), stamp);
}

// A process killed at a random moment while it saves over and over leaves a whole record, the
// last one it finished or the one after.
TEST_F(PlayerDatabaseTest, AKilledSaveLeavesTheOldOrTheNewRecordWhole) {
    PlayerDatabase::create();
    // The fixed seed repeats the same waits, though the point at which the kill lands still varies
    // with the machine.
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The fork copies the instance made before the loop, so the child takes it over
            // without another create(). The parent's record stays at its defaults, so each child
            // starts with no levels.
            PlayerDatabase& database = *PlayerDatabase::instance();
            // The loop has no end, so the child never returns into the test runner. Coins and
            // levels move together: after save i there are min(i, 60) keys. Saves 1 to 59 add keys
            // 1 to 59, save 60 adds key 0, and from 61 on the keys repeat.
            for (std::int32_t i = 1;; ++i) {
                database.playerData.coins = i;
                database.playerData.levels.Set(i % 60, true);
                database.Save();
            }
        }
        // Waits between 500 and 20499 microseconds, so the kill can hit the first save as well as
        // a much later one.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Makes sure a signal ended the child; one that had left by itself would not test an
        // interrupted save.
        ASSERT_TRUE(WIFSIGNALED(status));
        const auto data = Load(File());
        ASSERT_TRUE(data) << "round " << round;
        // A mix of two records would break the tie between coins and keys: 37 coins must come with
        // 37 levels, 200 coins with 60. A child killed before its first save leaves the file of
        // the round before, or the defaults with 0 and 0, and the rule holds for these too.
        EXPECT_EQ(data->levels.Count(), std::min(data->coins, 60)) << "round " << round;
    }
}

}  // namespace
}  // namespace game
