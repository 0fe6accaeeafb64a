// The persistent key-value store: bool and 32-bit int values by text key, in
// an SQLite database in the writable folder. Every write is its own committed
// transaction, so a killed process loses no write that had returned.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct StoreEntry {
    // How a write meets the value stored now: another game on the same
    // folder may have written it since this one read it.
    enum class Merge {
        Replace,   // value replaces it
        Larger,    // the larger of the two stays: progress that only grows
        Add,       // value is a change added to it, kept within lowest..highest
    };
    std::string key;
    bool isBool = false;  // written with setBoolForKey
    int value = 0;        // 0 / 1 for a bool
    Merge merge = Merge::Replace;
    int lowest = INT_MIN, highest = INT_MAX;   // Add only
};

class UserDefault {
public:
    static UserDefault* getInstance();
    static constexpr const char* kFileName = "store.sqlite";

    // Opens (or creates) the store at dbPath; "" is the writable folder +
    // "store.sqlite". Called lazily with "" by the first read or write. A file
    // that is not a database or fails its integrity check is moved aside and a
    // new store started. A passing failure (full disk, I/O error, read-only
    // folder) keeps the file and plays on with a copy of it in memory; with
    // nothing to read, the store lives in memory for this run. Answers whether
    // the store is backed by a file.
    bool open(const std::string& dbPath = "");
    // After close the next read or write opens the default file again.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // The file in use ("" when closed or in memory).
    const std::string& getPath() const { return path_; }

    // A missing key, or a store that cannot be read, answers the default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    // Committed before returning; false (and one line on stderr) when the
    // write could not be made durable.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    // Writes every entry in one transaction: after a kill the file holds all
    // of them or none (a value and its first-run marker, for instance). The
    // merge of each entry is decided inside that transaction, so two games on
    // one folder cannot interleave between read and write.
    bool setEntries(const std::vector<StoreEntry>& entries);
    // One merged int write; answers the value stored now, nullopt when the
    // write failed.
    std::optional<int> raiseIntegerForKey(const std::string& key, int value);
    std::optional<int> addToIntegerForKey(const std::string& key, int change, int lowest, int highest);
    // The number stored under key as it is in the file, unclamped; nullopt
    // when the key is absent or the store cannot be read.
    std::optional<int64_t> findValueForKey(const std::string& key);
    bool hasKey(const std::string& key);
    bool deleteValueForKey(const std::string& key);

    // Every key, sorted bytewise by key.
    std::vector<StoreEntry> allEntries();

    // Told once a run (until close), the first time this run's progress cannot be kept (no
    // file could be opened or written: a full disk, a read-only folder), with
    // why in a few words for the player ("the disk is full"). A handler set
    // after such a failure hears of it at once.
    using UnsavedHandler = std::function<void(const std::string& why)>;
    void setUnsavedHandler(UnsavedHandler handler);

    // "FULL" (sync every commit to disk) or "NORMAL" (the default: with WAL a
    // killed process still loses nothing; only a power cut may drop the last
    // commits, and the file stays consistent either way).
    void setSynchronousFull(bool full);

    ~UserDefault();

private:
    UserDefault() = default;
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool ensureOpen();
    void closeDb();
    // Answers SQLITE_OK or the code of the first failure, with its text.
    int openFile(const std::string& path, std::string* error);
    int prepareStatements(std::string* error);
    void finalizeStatements();
    bool openInMemory();
    // A store that can be read but not written: play on with a copy in memory.
    bool openCopyInMemory(const std::string& path);
    std::string moveAside(const std::string& path);
    static std::string uniqueAsideName(const std::string& path, const char* tag);
    // A store SQLite reads but will not write though the disk would (a damaged
    // header): its values go into a fresh file that replaces it in one rename,
    // the old one set aside; one message. False, with nothing open, when that fails.
    bool rebuild(const std::string& path, const std::string& reason);
    void reportUnsaved(int rc);
    // Called when SQLite reports a damaged file mid-run: start over once.
    bool recoverFromCorruption(int rc);
    // Both start over on a fresh file (once a run) when SQLite finds the file damaged.
    bool readValue(const std::string& key, int64_t* value);
    // stored, when given, gets the value each entry left in the store.
    bool write(const std::vector<StoreEntry>& entries, std::vector<int>* stored = nullptr);
    int writeOnce(const std::vector<StoreEntry>& entries, std::vector<int>* stored);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* getStmt_ = nullptr;
    sqlite3_stmt* setStmt_ = nullptr;
    sqlite3_stmt* raiseStmt_ = nullptr;
    sqlite3_stmt* addStmt_ = nullptr;
    sqlite3_stmt* hasStmt_ = nullptr;
    sqlite3_stmt* delStmt_ = nullptr;
    sqlite3_stmt* allStmt_ = nullptr;
    std::string path_;
    bool openTried_ = false;
    bool synchronousFull_ = false;
    bool wal_ = false;
    bool corruptionHandled_ = false;
    bool writeFailing_ = false;
    bool rebuildTried_ = false;
    UnsavedHandler unsavedHandler_;
    std::string unsavedWhy_;   // set at the first failure of the run
};

}  // namespace engine
