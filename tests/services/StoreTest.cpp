// The persistent store: first-run reads, values across reopen, listing,
// surviving a kill in the middle of writes, and recovery from a damaged file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "FailingVfs.h"
#include "ServicesTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "kit/TestKit.h"

using engine::UserDefault;
using testkit::readFile;
using services_test::ScratchDir;
using services_test::writeFile;

namespace {

// Runs the process-wide UserDefault store against real SQLite files in a scratch folder that each
// test gets for itself. That one instance outlives the fixture object, so SetUp closes it before a
// test opens it again, with a path or through the writable folder. Tests write through the store,
// often close and reopen it, then check values, the folder's file names and the captured stderr.
// Where a second process matters, a forked child does the writing and reports back by exit code or
// pipe. The damage cases share one parameterised body: each first puts something broken at path,
// and only then is the store opened.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        store()->close();
        path = dir / "store.sqlite";
    }
    // Closing has to come before the folder goes: dir is a member, so its destructor removes the
    // files only after TearDown has returned.
    void TearDown() override {
        store()->close();
        store()->setSynchronousFull(false);
    }
    static UserDefault* store() { return UserDefault::getInstance(); }

    // A name counts when it starts with the prefix, which rfind at position 0 tests, and holds no
    // "-wal". So store.sqlite.corrupt-1 is counted and store.sqlite.corrupt-1-wal is not, and a
    // log moved along with its store does not look like a second copy.
    std::vector<std::string> corruptCopies() const {
        std::vector<std::string> out;
        for (const auto& name : dir.names())
            if (name.rfind("store.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) out.push_back(name);
        return out;
    }

    ScratchDir dir;
    std::string path;
};

TEST_F(StoreTest, FirstRunReadsDefaultsAndCreatesTheFileInTheWritableFolder) {
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    ASSERT_TRUE(store()->open());
    EXPECT_EQ(store()->getPath(), dir / "store.sqlite");
    EXPECT_TRUE(std::filesystem::exists(dir / "store.sqlite"));

    // Asking for the same absent key with two different defaults shows that the answer is the
    // caller's default. The hasKey and allEntries checks further down then show that reading with
    // a default stores nothing.
    EXPECT_FALSE(store()->getBoolForKey("play_sound_has_key"));
    EXPECT_TRUE(store()->getBoolForKey("play_sound_has_key", true));
    EXPECT_EQ(store()->getIntegerForKey("coin_num"), 0);
    EXPECT_EQ(store()->getIntegerForKey("coin_num", 42), 42);
    EXPECT_FALSE(store()->hasKey("coin_num"));
    EXPECT_TRUE(store()->allEntries().empty());
    // The writable path belongs to a shared instance, so it is cleared here for the tests that run
    // later in this process.
    engine::FileUtils::getInstance()->setWritablePath("");
}

TEST_F(StoreTest, TheFirstReadOpensTheStoreByItself) {
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    // A fresh process: nothing opened yet; the first write goes to the default file.
    pid_t pid = fork();
    if (pid == 0) {
        UserDefault::getInstance()->setIntegerForKey("coin_num", 12);
        // The exit code carries the path check to the parent, because an EXPECT here would be
        // recorded only in the child's copy of the test state. _exit also skips the exit handlers
        // inherited from the parent.
        _exit(UserDefault::getInstance()->getPath() == dir / "store.sqlite" ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(store()->open());
    EXPECT_EQ(store()->getIntegerForKey("coin_num"), 12);
    engine::FileUtils::getInstance()->setWritablePath("");
}

TEST_F(StoreTest, ValuesSurviveReopenAndTheFileIsInWalMode) {
    struct Case {
        std::string key;
        bool isBool;
        int value;
    };
    // Bool cases keep 0 or 1 in value. The two ends of the int range are included because a store
    // that narrowed a number, or used one as a mark for "absent", would fail on them.
    const std::vector<Case> cases = {
        {"blood_num", false, 2},
        {"coin_num", false, 100},
        {"negative", false, -5},
        {"smallest", false, INT_MIN},
        {"largest", false, INT_MAX},
        {"play_sound", true, 1},
        {"tutorial_showed", true, 0},
        {"gem_of_level_12_and_gem_id_2", true, 1},
        // Keys are data, never SQL.
        {"it's'); DROP TABLE kv; --", false, 66},
        {"clé ünïcödé", false, 9},
    };
    ASSERT_TRUE(store()->open(path));
    for (const auto& c : cases) {
        if (c.isBool)
            ASSERT_TRUE(store()->setBoolForKey(c.key, c.value != 0));
        else
            ASSERT_TRUE(store()->setIntegerForKey(c.key, c.value));
    }
    // A second write replaces the first.
    ASSERT_TRUE(store()->setIntegerForKey("coin_num", 99));
    // Closing in between makes the reads below come from the file and not from anything the open
    // store held.
    store()->close();

    ASSERT_TRUE(store()->open(path));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const int expected = c.key == "coin_num" ? 99 : c.value;
        // The default passed in is always wrong on purpose of the check: tutorial_showed holds 0,
        // so the default is true and the expected answer false. A lost key would thus fail instead
        // of being hidden by its default; 12345 does the same for the numbers.
        if (c.isBool)
            EXPECT_EQ(store()->getBoolForKey(c.key, !c.value), expected != 0);
        else
            EXPECT_EQ(store()->getIntegerForKey(c.key, 12345), expected);
    }
    // Ten cases must give ten entries: the second write of coin_num added no row, and the key with
    // SQL in it removed none.
    EXPECT_EQ(store()->allEntries().size(), cases.size());

    // WAL mode is recorded in the database file itself, so a separate plain connection can read it
    // back without going through the store.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(StoreTest, AllEntriesAreSortedByKeyAndKeepTheirKind) {
    ASSERT_TRUE(store()->open(path));
    store()->setIntegerForKey("reach_level_num", 5);
    store()->setBoolForKey("play_music", false);
    store()->setIntegerForKey("blood_num", 3);
    store()->setBoolForKey("Zeta", true);
    store()->setIntegerForKey("coin_num", -1);
    const auto entries = store()->allEntries();
    ASSERT_EQ(entries.size(), 5u);
    // "Zeta" comes first because an upper-case Z has a smaller byte value than any lower-case
    // letter: the order is by bytes, not alphabetical without regard to case.
    const std::vector<std::string> keys = {"Zeta", "blood_num", "coin_num", "play_music", "reach_level_num"};
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(entries[i].key, keys[i]);
    EXPECT_TRUE(entries[0].isBool);
    EXPECT_EQ(entries[0].value, 1);
    EXPECT_FALSE(entries[1].isBool);
    EXPECT_EQ(entries[1].value, 3);
    EXPECT_EQ(entries[2].value, -1);
    EXPECT_TRUE(entries[3].isBool);
    EXPECT_EQ(entries[3].value, 0);
}

// Two games on one folder: each merged write is decided against what the
// other stored since, inside the write, never against what this one read.
TEST_F(StoreTest, MergedWritesKeepWhatAnotherGameStoredSince) {
    ASSERT_TRUE(store()->open(path));
    ASSERT_TRUE(store()->setIntegerForKey("reach_level_num", 6));
    ASSERT_TRUE(store()->setIntegerForKey("coin_num", 10));
    const pid_t pid = fork();
    if (pid == 0) {
        UserDefault* other = UserDefault::getInstance();
        // The stored 6 is raised to 8, and 10 + 7 gives 17, inside the range 0 to 100. The &&
        // chain stops at the first step that fails, which turns the exit code into 1.
        const bool ok = other->open(path) && other->raiseIntegerForKey("reach_level_num", 8) == 8 &&
                        other->addToIntegerForKey("coin_num", 7, 0, 100) == 17;
        other->close();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // This process last wrote 6 itself, so a decision based on its own knowledge would store 7.
    // The answer 8 shows that the child's value was looked up.
    EXPECT_EQ(store()->raiseIntegerForKey("reach_level_num", 7), 8);   // never set back
    EXPECT_EQ(store()->raiseIntegerForKey("reach_level_num", 9), 9);
    EXPECT_EQ(store()->addToIntegerForKey("coin_num", 2, 0, 100), 19);  // both games' coins
    EXPECT_EQ(store()->addToIntegerForKey("coin_num", 500, 0, 100), 100);
    EXPECT_EQ(store()->addToIntegerForKey("coin_num", -1000, 0, 100), 0);
    EXPECT_EQ(store()->addToIntegerForKey("new_count", 3, 0, 100), 3);   // absent: from 0
    ASSERT_TRUE(store()->setIntegerForKey("huge", INT_MAX));
    EXPECT_EQ(store()->addToIntegerForKey("huge", 1, 0, 100), 100);      // brought into range, no overflow
    store()->close();
    ASSERT_TRUE(store()->open(path));
    EXPECT_EQ(store()->getIntegerForKey("reach_level_num"), 9);
    EXPECT_EQ(store()->getIntegerForKey("coin_num"), 0);
}

TEST_F(StoreTest, EmptyKeysAreRefused) {
    ASSERT_TRUE(store()->open(path));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store()->setIntegerForKey("", 3));
    // The first entry would be valid alone. The empty list at the end of the test shows that it
    // was not stored before the second one was refused.
    EXPECT_FALSE(store()->setEntries({{"coin_num", false, 3}, {"", true, 1}}));   // none of a group
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("empty key"), std::string::npos);
    EXPECT_EQ(store()->getIntegerForKey("", 8), 8);
    EXPECT_TRUE(store()->allEntries().empty());
}

// A child writes distinct keys (one alone, then two in one group) as fast as it
// can and reports each write after it returned; it is killed at some moment.
// Every reported write must be in the file, and the file must open without any
// repair.
void killDuringWrites(const std::string& path, bool synchronousFull, int rounds) {
    // First number the next child writes. It moves on past the acknowledged numbers, so the file
    // keeps growing and each round checks the values of earlier rounds again.
    int next = 0;
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            UserDefault* s = UserDefault::getInstance();
            s->setSynchronousFull(synchronousFull);
            if (!s->open(path)) _exit(2);
            // The loop has no end of its own: the child leaves by the kill, or with code 3 or 4
            // when a write to the store or to the pipe fails.
            for (int i = next;; ++i) {
                const std::string n = std::to_string(i);
                if (!s->setIntegerForKey("k" + n, i) || !s->setEntries({{"m" + n, true, 1}, {"b" + n, true, i % 2}}))
                    _exit(3);
                // The number goes out only after both store calls returned true, so a number the
                // parent reads stands for three stored keys. A write this small to a pipe is never
                // split, so the parent cannot read half a number.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        // The parent must give up its own write end. While it stayed open, the read loop below
        // would wait for ever after the child's death instead of seeing the end of the pipe.
        close(fds[1]);
        // Vary the moment of the kill from round to round.
        const int killAfter = 40 + round * 37;
        int acked = -1, value = 0, count = 0;
        // Reading goes on after the kill until the pipe is empty, because the child may have
        // reported more writes than had been read by then. Those were acknowledged too, and acked
        // ends on the last of them.
        while (read(fds[0], &value, sizeof value) == sizeof value) {
            acked = value;
            if (++count == killAfter) {
                kill(pid, SIGKILL);
            }
        }
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
        // At least one write of this round must have been reported, or the round would prove
        // nothing new.
        ASSERT_GE(acked, next);

        testing::internal::CaptureStderr();
        UserDefault* s = UserDefault::getInstance();
        ASSERT_TRUE(s->open(path));
        // A repair or a move aside prints a line, so silence here means that the file opened as it
        // was.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "round " << round;
        EXPECT_EQ(s->getPath(), path);
        for (int i = 0; i <= acked; ++i) {
            ASSERT_EQ(s->getIntegerForKey("k" + std::to_string(i), -1), i) << "round " << round << " key " << i;
            // Presence is checked first because a missing key reads as false, which is also the
            // right value for each even number.
            ASSERT_TRUE(s->hasKey("b" + std::to_string(i)));
            ASSERT_EQ(s->getBoolForKey("b" + std::to_string(i)), i % 2 == 1);
        }
        // The group in flight at the kill landed whole or not at all.
        for (int i = acked + 1; i <= acked + 2; ++i)
            EXPECT_EQ(s->hasKey("m" + std::to_string(i)), s->hasKey("b" + std::to_string(i))) << "round " << round;
        s->close();
        // The number after acked may be in the file already if its write finished without being
        // reported. Writing it again is harmless, since key and value both follow from the number.
        next = acked + 1;
    }
}

TEST_F(StoreTest, AKillDuringWritesLosesNoAcknowledgedWrite) {
    killDuringWrites(path, false, 6);
    EXPECT_TRUE(corruptCopies().empty());
}

TEST_F(StoreTest, AKillDuringFullySyncedWritesLosesNoAcknowledgedWrite) {
    killDuringWrites(path, true, 3);
    EXPECT_TRUE(corruptCopies().empty());
}

// One way to spoil the store. name becomes the last part of the test's name, so it must be unique
// and made of letters, digits or underscores; apply receives the path that is opened afterwards.
struct Damage {
    const char* name;
    std::function<void(const std::string& path)> apply;
};

class StoreRecoveryTest : public StoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(StoreRecoveryTest, ADamagedFileIsMovedAsideAndANewStoreStarts) {
    GetParam().apply(path);
    const bool wasFile = std::filesystem::is_regular_file(path);
    // Taken before the open, so that the copy set aside can be compared byte for byte. A directory
    // has no bytes to compare and skips that check.
    const std::string before = wasFile ? readFile(path) : std::string();

    testing::internal::CaptureStderr();
    EXPECT_TRUE(store()->open(path));
    const std::string err = testing::internal::GetCapturedStderr();

    // One line that names the file and where it went.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_NE(err.find("moved it to"), std::string::npos) << err;
    const auto copies = corruptCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(err.find(copies[0]), std::string::npos) << err;
    if (wasFile) {
        EXPECT_EQ(readFile(dir / copies[0]), before);
    }

    // The new store works and stays.
    EXPECT_EQ(store()->getPath(), path);
    EXPECT_EQ(store()->getIntegerForKey("key_1", -1), -1);
    EXPECT_TRUE(store()->setIntegerForKey("coin_num", 7));
    store()->close();
    // A second open without any message shows that the replacement is not itself taken for a
    // damaged store.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(store()->open(path));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store()->getIntegerForKey("coin_num"), 7);
}

// The 40 extra letters make each key at least 45 bytes long, so 400 keys take more than 18000
// bytes and spread over several pages. The close matters too: when the last connection ends,
// SQLite moves the log's content into the main file, which is where the damage is then done.
void makeRealStore(const std::string& path, int n) {
    UserDefault* s = UserDefault::getInstance();
    ASSERT_TRUE(s->open(path));
    for (int i = 0; i < n; ++i) s->setIntegerForKey("key_" + std::to_string(i) + std::string(40, 'x'), i);
    s->close();
}

// Opening with both in and out keeps the rest of the file; out alone would empty it. The file must
// exist already.
void overwrite(const std::string& path, size_t offset, const std::string& bytes) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff(offset));
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Damages, StoreRecoveryTest,
    ::testing::Values(
        Damage{"RandomBytes",
               [](const std::string& p) {
                   std::string bytes(8192, '\0');
                   // A fixed formula in place of a random source gives the same bytes on each run.
                   // The first byte is 0, so the file cannot begin with SQLite's text header.
                   for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 2654435761u) >> 13);
                   writeFile(p, bytes);
               }},
        Damage{"TextFile", [](const std::string& p) { writeFile(p, "coin_num=12\nblood_num=3\n"); }},
        Damage{"TruncatedDatabase",
               [](const std::string& p) {
                   makeRealStore(p, 400);
                   // The header survives in the first half and still describes a database of the
                   // full size.
                   std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
               }},
        Damage{"ScribbledPages",
               [](const std::string& p) {
                   makeRealStore(p, 400);
                   // Writes 600 bytes at offsets 4196, 8292 and so on up to 20580. The first 4096
                   // bytes stay untouched, so the file still looks like a SQLite database from its
                   // header.
                   for (size_t page = 1; page < 6; ++page) overwrite(p, page * 4096 + 100, std::string(600, '\x5a'));
               }},
        // Found by the store fuzzer: keys out of order pass the quick check,
        // and a lookup then answers another key's value.
        Damage{"KeysOutOfOrder",
               [](const std::string& p) {
                   makeRealStore(p, 40);
                   std::string bytes = readFile(p);
                   // The letters after the 1 keep this from matching key_10 to key_19.
                   const size_t at = bytes.find("key_1" + std::string(40, 'x'));
                   ASSERT_NE(at, std::string::npos);
                   // The new text has the same length, so nothing else in the page moves. It sorts
                   // after each "key_" entry but stays in the old place among them.
                   bytes.replace(at, 5, "zzz_1");
                   writeFile(p, bytes);
               }},
        Damage{"ForeignSchema",
               [](const std::string& p) {
                   sqlite3* db = nullptr;
                   sqlite3_open(p.c_str(), &db);
                   // The file is a valid database with a table of the expected name, so only a
                   // look at its columns can tell that it is not this store.
                   sqlite3_exec(db, "CREATE TABLE kv (name TEXT, blob BLOB)", nullptr, nullptr, nullptr);
                   sqlite3_close(db);
               }},
        Damage{"DirectoryInTheWay",
               [](const std::string& p) {
                   // The file inside keeps the directory from being removed as an empty one.
                   std::filesystem::create_directories(p);
                   writeFile(p + "/inside", "x");
               }}),
    [](const ::testing::TestParamInfo<Damage>& tp) { return std::string(tp.param.name); });

// Found by the store fuzzer: the header's write version (byte 18) above 2
// makes SQLite read the file but refuse every write, though the integrity
// check passes and file and folder can be written. The store is rebuilt from
// its values, the old file set aside, and progress is saved again.
TEST_F(StoreTest, AStoreThatRefusesWritesThoughTheDiskWouldIsRebuiltFromItsValues) {
    ASSERT_TRUE(store()->open(path));
    ASSERT_TRUE(store()->setIntegerForKey("reach_level_num", 8));
    ASSERT_TRUE(store()->setIntegerForKey("smallest", INT_MIN));
    ASSERT_TRUE(store()->setBoolForKey("gem_of_level_3_and_gem_id_1", true));
    store()->close();
    // Puts 0x42, which is 66, into the single byte at offset 18 and leaves the stored values
    // alone.
    overwrite(path, 18, "\x42");
    const std::string damaged = readFile(path);

    testing::internal::CaptureStderr();
    EXPECT_TRUE(store()->open(path));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_NE(err.find("rebuilt it from its 3 values"), std::string::npos) << err;
    std::vector<std::string> asides;
    for (const auto& name : dir.names())
        if (name.rfind("store.sqlite.damaged-", 0) == 0) asides.push_back(name);
    ASSERT_EQ(asides.size(), 1u) << err;
    EXPECT_NE(err.find(asides[0]), std::string::npos) << err;
    EXPECT_EQ(readFile(dir / asides[0]), damaged);
    EXPECT_FALSE(std::filesystem::exists(path + ".rebuild"));

    EXPECT_EQ(store()->getPath(), path);
    EXPECT_TRUE(store()->setIntegerForKey("coin_num", 5));
    store()->close();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(store()->open(path));
    // Silence on the second open shows that the rebuilt file accepts writes and needs no further
    // rebuild.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store()->getIntegerForKey("reach_level_num"), 8);
    EXPECT_EQ(store()->getIntegerForKey("smallest"), INT_MIN);
    EXPECT_TRUE(store()->getBoolForKey("gem_of_level_3_and_gem_id_1"));
    EXPECT_EQ(store()->getIntegerForKey("coin_num"), 5);
    EXPECT_TRUE(corruptCopies().empty());
}

TEST_F(StoreTest, AnUnusableFolderFallsBackToMemoryAndTheGameGoesOn) {
    // The store's folder cannot exist: its parent is a plain file.
    writeFile(dir / "blocker", "x");
    const std::string bad = dir / "blocker/store.sqlite";
    testing::internal::CaptureStderr();
    // The result says whether a file backs the store, not whether it can be used: isOpen() is true
    // below, and writes and reads still work in memory.
    EXPECT_FALSE(store()->open(bad));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(bad), std::string::npos) << err;
    EXPECT_TRUE(store()->isOpen());
    EXPECT_EQ(store()->getPath(), "");
    EXPECT_TRUE(store()->setIntegerForKey("coin_num", 4));
    EXPECT_EQ(store()->getIntegerForKey("coin_num"), 4);
}

// A full disk, an I/O error or a folder that takes no new files says nothing
// about the store itself: the file stays, the run plays on with what it holds,
// and one line says that this run's progress is not saved.
TEST_F(StoreTest, APassingFailureKeepsTheFileAndPlaysOnWithItsProgress) {
    ASSERT_TRUE(store()->open(path));
    ASSERT_TRUE(store()->setIntegerForKey("coin_num", 42));
    ASSERT_TRUE(store()->setBoolForKey("gem_of_level_3_and_gem_id_1", true));
    store()->close();
    const std::string saved = readFile(path);

    for (int code : {SQLITE_CANTOPEN, SQLITE_IOERR, SQLITE_FULL, SQLITE_READONLY}) {
        SCOPED_TRACE(sqlite3_errstr(code));
        {
            // Lives only to the end of the inner block. The store is closed before that, and the
            // checks after the block read the folder without it.
            services_test::FailingVfs failing(code);
            testing::internal::CaptureStderr();
            EXPECT_FALSE(store()->open(path));   // not backed by the file this run
            EXPECT_EQ(store()->getIntegerForKey("coin_num"), 42);
            EXPECT_TRUE(store()->getBoolForKey("gem_of_level_3_and_gem_id_1"));
            // The new value lasts for this run only. The next round must read 42 again, not 43,
            // from the unchanged file.
            EXPECT_TRUE(store()->setIntegerForKey("coin_num", 43));   // the run goes on
            EXPECT_EQ(store()->getIntegerForKey("coin_num"), 43);
            // The capture spans the open, the reads and the write, so the one line allowed covers
            // the whole run and a write adds none.
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find(path), std::string::npos) << err;
            EXPECT_NE(err.find("not be saved"), std::string::npos) << err;
            store()->close();
        }
        EXPECT_TRUE(corruptCopies().empty());
        EXPECT_EQ(readFile(path), saved);
    }
    testing::internal::CaptureStderr();
    ASSERT_TRUE(store()->open(path));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store()->getIntegerForKey("coin_num"), 42);
}

}  // namespace
