/*
 * Keeps whole numbers and yes/no values by key in one SQLite table, and plays on from memory when
 * the file cannot be used. Single values are read through readValue and written through write,
 * both of which open the default file on first use. Depending on the failure, the store is moved
 * aside, rebuilt, copied into memory or started empty there. An open db_ with an empty path_ means
 * such a memory store, which the repair steps leave alone. The cached statements belong to db_ and
 * are finalized whenever it closes.
 */
#include "engine/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Keeps a cached statement reusable whatever path the caller leaves by.
struct StmtReset {
    sqlite3_stmt* stmt;
    ~StmtReset() {
        // A statement that stopped on a row still holds its read open; the reset ends it, and then
        // the bound key is let go.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// Uses lstat, so a link whose target is gone still counts as present and its name as taken.
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A file SQLite cannot read as a database, or one that fails its check: the
// only failures that set a store aside. Anything else (a full disk, an I/O
// error, a folder that refuses the write-ahead files) passes, and the file
// with the player's progress stays where it is.
bool isCorruption(int rc) {
    // The low byte is the primary code, with or without extended codes: SQLITE_CORRUPT_VTAB is
    // 267, and 267 & 0xff gives 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Whether a write refused as read-only is the disk's doing: the file, its
// folder or the whole file system cannot be written (EROFS answers here too).
bool diskRefusesWrites(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // The folder counts as well because SQLite creates its journal files beside the store. A bare
    // file name has no parent path, so the current folder is asked instead.
    return ::access(path.c_str(), W_OK) != 0 || ::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0;
}

// "file:" URI of a path, for the read-only opens.
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        // These three have a meaning of their own in a URI and would cut the path short or change
        // it: "a#b" becomes "a%23b".
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri + query;
}

int exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    // SQLite may fail without filling in a message, so the connection's last error stands in for
    // it.
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return rc;
}

// Runs a statement that answers one text row (a pragma) and returns that text.
int queryText(sqlite3* db, const char* sql, std::string* out, std::string* error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *out = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            // No row counts as success with empty text; openFile relies on this to see that the kv
            // table is not there yet.
            out->clear();
            rc = SQLITE_OK;
        }
    }
    // The message is read before the finalize below, while it still belongs to this failure.
    if (rc != SQLITE_OK && error) *error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return rc;
}

// Run on each open, so it must do nothing when the table is there. STRICT makes SQLite refuse a
// value that does not fit its column's type.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " is_bool INTEGER NOT NULL,"
    " value INTEGER NOT NULL"
    ") STRICT, WITHOUT ROWID";

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

UserDefault::~UserDefault() { close(); }

// True means the file itself is open and writable. False can still leave a working store in
// memory, so callers can go on reading and writing for this run.
bool UserDefault::open(const std::string& dbPath) {
    // Closes the connection without clearing unsavedWhy_, which close() does.
    closeDb();
    // Set before anything can fail, so ensureOpen does not try the file again on each access.
    openTried_ = true;
    corruptionHandled_ = false;
    rebuildTried_ = false;
    const std::string path = dbPath.empty() ? FileUtils::getInstance()->getWritablePath() + kFileName : dbPath;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    std::string error;
    const int rc = openFile(path, &error);
    if (rc == SQLITE_OK) return true;

    // Something in the way where the store belongs cannot ever be opened.
    struct stat st {};
    // lstat looks at the entry itself, so a folder under the store's name counts as in the way.
    const bool inTheWay = ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    // From here to the end of the block the file is not moved aside as unreadable: either it is
    // absent, or its failure says nothing about its contents.
    if (!exists(path) || !(isCorruption(rc) || inTheWay)) {
        // Read-only although file and folder can be written points at the file's own contents, so
        // a rebuild is tried. In the other cases a rebuild would meet the same refusal.
        if ((rc & 0xff) == SQLITE_READONLY && !inTheWay && !diskRefusesWrites(path) && rebuild(path, error))
            return true;
        // The progress is still readable, so it is carried into memory before an empty store is
        // considered.
        if (exists(path) && openCopyInMemory(path)) {
            logMessage(LogLevel::Error,
                       "UserDefault: cannot write the store '%s' (%s); playing on with the progress read from it, "
                       "but this run's progress will not be saved",
                       path.c_str(), error.c_str());
            reportUnsaved(rc);
            return false;
        }
        logMessage(LogLevel::Error,
                   "UserDefault: cannot open the store '%s' (%s); this run's progress will not be saved", path.c_str(),
                   error.c_str());
        openInMemory();
        reportUnsaved(rc);
        return false;
    }
    const std::string aside = moveAside(path);
    std::string retryError;
    // An empty name means the rename failed and the old file is still in place, so opening the
    // path again would meet the same problem.
    if (!aside.empty() && openFile(path, &retryError) == SQLITE_OK) {
        logMessage(LogLevel::Warning,
                   "UserDefault: the store '%s' was unreadable (%s); moved it to '%s' and started a new one",
                   path.c_str(), error.c_str(), aside.c_str());
        return true;
    }
    logMessage(LogLevel::Error,
               "UserDefault: the store '%s' is unreadable (%s) and could not be replaced (%s); "
               "this run's progress will not be saved",
               path.c_str(), error.c_str(), aside.empty() ? std::strerror(errno) : retryError.c_str());
    openInMemory();
    reportUnsaved(rc);
    return false;
}

void UserDefault::setUnsavedHandler(UnsavedHandler handler) {
    unsavedHandler_ = std::move(handler);
    // A store that failed before the handler was set is reported right away, so the order of
    // open() and this call does not matter.
    if (unsavedHandler_ && !unsavedWhy_.empty()) unsavedHandler_(unsavedWhy_);
}

void UserDefault::reportUnsaved(int rc) {
    // The first reason is kept and reported once; later failures stay silent until close() clears
    // it.
    if (!unsavedWhy_.empty()) return;
    const int primary = rc & 0xff;
    unsavedWhy_ = primary == SQLITE_FULL ? "the disk is full"
                  : primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM
                      ? "the data folder cannot be written"
                      : "the save file cannot be written";
    if (unsavedHandler_) unsavedHandler_(unsavedWhy_);
}

void UserDefault::close() {
    closeDb();
    openTried_ = false;  // the next use opens the default file again
    unsavedWhy_.clear();
}

// Lets go of the connection but keeps openTried_ and the reported reason, so the repair steps can
// use it midway. Does nothing harmful when no store is open.
void UserDefault::closeDb() {
    finalizeStatements();
    // The statements go first: sqlite3_close_v2 keeps a connection alive for as long as one of its
    // statements exists.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
}

bool UserDefault::ensureOpen() {
    // After a failed open db_ may still hold a memory store, which is why the answer below comes
    // from db_ and not from what open() returns.
    if (!db_ && !openTried_) open();
    return db_ != nullptr;
}

// Opens and checks the file, then sets the journal mode, creates the table and prepares the
// statements; each step runs only if those before it succeeded. On failure db_ is closed again and
// the code tells the caller which repair fits. Expects no store to be open, since db_ is
// overwritten.
int UserDefault::openFile(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves out the connection's own lock, so two threads must not use it at the same
    // time.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        // SQLite usually hands back a connection even when opening fails, and it has to be closed
        // too.
        sqlite3_close_v2(db);
        return rc;
    }
    db_ = db;
    // Without extended codes write() could not tell SQLITE_READONLY_DBMOVED from an ordinary
    // read-only refusal.
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to two seconds for a lock held by another connection before a statement answers
    // busy.
    sqlite3_busy_timeout(db_, 2000);

    // Judge the file before changing anything in it, so a file moved aside is
    // exactly what was found. The first read tells a foreign or damaged file.
    std::string check;
    // The full check: the quick one misses keys out of order, and a lookup in
    // such a file answers another key's value.
    rc = queryText(db_, "PRAGMA integrity_check(1)", &check, error);
    if (rc == SQLITE_OK && check != "ok") {
        *error = "integrity check failed: " + check.substr(0, check.find('\n'));
        rc = SQLITE_CORRUPT;
    }
    // A file SQLite reads but will not write: the caller tells the disk's
    // refusal from a damaged header.
    if (rc == SQLITE_OK && sqlite3_db_readonly(db_, "main") == 1) {
        *error = sqlite3_errstr(SQLITE_READONLY);
        rc = SQLITE_READONLY;
    }
    std::string kvTable;
    if (rc == SQLITE_OK) rc = queryText(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'kv'", &kvTable, error);
    // An empty name means a new or empty database, which is accepted; the schema step below adds
    // the table.
    if (rc == SQLITE_OK && !kvTable.empty()) {
        sqlite3_stmt* probe = nullptr;
        // Preparing is enough to learn whether the three columns exist; the probe is never
        // stepped.
        rc = sqlite3_prepare_v2(db_, "SELECT key, is_bool, value FROM kv LIMIT 0", -1, &probe, nullptr);
        if (rc != SQLITE_OK) {
            *error = std::string("not a store of this game: ") + sqlite3_errmsg(db_);
            // Reported as "not a database" so that isCorruption accepts it and open() moves the
            // foreign file aside.
            rc = SQLITE_NOTADB;
        }
        sqlite3_finalize(probe);
    }
    std::string mode;
    if (rc == SQLITE_OK) rc = queryText(db_, "PRAGMA journal_mode=WAL", &mode, error);
    // Without WAL (a file system with no shared memory) only FULL keeps commits safe.
    wal_ = mode == "wal";
    if (rc == SQLITE_OK) rc = exec(db_, synchronousFull_ || !wal_ ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", error);
    if (rc == SQLITE_OK) rc = exec(db_, kSchema, error);
    if (rc == SQLITE_OK) rc = prepareStatements(error);
    if (rc != SQLITE_OK) {
        closeDb();
        return rc;
    }
    // Set last, so a path_ that is not empty means a file that passed every step above.
    path_ = path;
    return SQLITE_OK;
}

// Starts an empty store that lasts as long as the connection. The caller must have closed db_
// first, because the handle is overwritten. path_ stays empty, which keeps recoverFromCorruption
// and rebuild away from it.
bool UserDefault::openInMemory() {
    std::string error;
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK || exec(db_, kSchema, &error) != SQLITE_OK ||
        prepareStatements(&error) != SQLITE_OK) {
        closeDb();
        return false;
    }
    path_.clear();
    return true;
}

// Fills a memory store with the contents of a file that can be read but not written. On failure
// db_ is closed, so the caller can fall back to openInMemory.
bool UserDefault::openCopyInMemory(const std::string& path) {
    // Read-only first; immutable when not even the read-only files can be made
    // (it reads the main file alone, without what a write-ahead log may hold).
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
        sqlite3* file = nullptr;
        const std::string uri = fileUri(path, query);
        bool copied = sqlite3_open_v2(uri.c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
        std::string check;
        // A damaged file is not copied, since its lookups could answer wrong values.
        copied = copied && queryText(file, "PRAGMA integrity_check(1)", &check, nullptr) == SQLITE_OK && check == "ok";
        if (copied && openInMemory()) {
            sqlite3_backup* backup = sqlite3_backup_init(db_, "main", file, "main");
            // A step of -1 copies all pages in one go; anything but SQLITE_DONE means the copy is
            // incomplete.
            copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            sqlite3_backup_finish(backup);
            // The copy replaced the schema and the statements made for the empty one.
            finalizeStatements();
            std::string error;
            // The file may have had no kv table, so the schema runs again before statements that
            // name it are prepared.
            copied = copied && exec(db_, kSchema, &error) == SQLITE_OK && prepareStatements(&error) == SQLITE_OK;
            if (!copied) closeDb();
        }
        sqlite3_close_v2(file);
        if (copied) return true;
    }
    return false;
}

// Prepares every statement or none. The merging is done inside SQLite, so no other connection can
// write between the read and the change. Raising a stored 50 with 30 leaves and returns 50; adding
// 10 to 95 within 0 to 99 gives 105, cut to 99.
int UserDefault::prepareStatements(std::string* error) {
    struct Item {
        sqlite3_stmt** stmt;
        const char* sql;
    } items[] = {
        {&getStmt_, "SELECT value FROM kv WHERE key = ?1"},
        {&setStmt_,
         "INSERT INTO kv (key, is_bool, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT (key) DO UPDATE SET is_bool = excluded.is_bool, value = excluded.value"},
        {&raiseStmt_,
         "INSERT INTO kv (key, is_bool, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT (key) DO UPDATE SET is_bool = excluded.is_bool, value = max(value, excluded.value)"
         " RETURNING value"},
        // The stored value is brought into range first: a hand-edited huge one must not overflow.
        {&addStmt_,
         "INSERT INTO kv (key, is_bool, value) VALUES (?1, ?2, min(max(?3, ?4), ?5))"
         " ON CONFLICT (key) DO UPDATE SET is_bool = excluded.is_bool,"
         " value = min(max(min(max(value, ?4), ?5) + ?3, ?4), ?5)"
         " RETURNING value"},
        {&hasStmt_, "SELECT 1 FROM kv WHERE key = ?1"},
        {&delStmt_, "DELETE FROM kv WHERE key = ?1"},
        {&allStmt_, "SELECT key, is_bool, value FROM kv ORDER BY key"},
    };
    for (auto& item : items) {
        // PERSISTENT tells SQLite that the statement will be kept and used many times.
        const int rc = sqlite3_prepare_v3(db_, item.sql, -1, SQLITE_PREPARE_PERSISTENT, item.stmt, nullptr);
        if (rc != SQLITE_OK) {
            *error = sqlite3_errmsg(db_);
            finalizeStatements();
            return rc;
        }
    }
    return SQLITE_OK;
}

void UserDefault::finalizeStatements() {
    // Finalizing null does nothing, so this also cleans up after a partly finished
    // prepareStatements and may run twice.
    for (sqlite3_stmt** stmt : {&getStmt_, &setStmt_, &raiseStmt_, &addStmt_, &hasStmt_, &delStmt_, &allStmt_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
}

std::string UserDefault::uniqueAsideName(const std::string& path, const char* tag) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string aside = path + tag + stamp;
    // The stamp counts whole seconds, so a second file set aside within one second gets "-1", the
    // next "-2".
    for (int n = 1; exists(aside); ++n) aside = path + tag + stamp + "-" + std::to_string(n);
    return aside;
}

// Renames the store with its log and returns the new name, or an empty string when the store could
// not be moved and is still in place. No connection may be open on it.
std::string UserDefault::moveAside(const std::string& path) {
    const std::string aside = uniqueAsideName(path, ".corrupt-");
    if (std::rename(path.c_str(), aside.c_str()) != 0) return {};
    // The log and index of the old file must not be replayed into the new one.
    const std::string wal = path + "-wal";
    // SQLite finds a log by the database's name plus "-wal", so the log takes the new name too. If
    // it cannot be moved it is deleted, because under the old name it would belong to the new
    // store.
    if (exists(wal) && std::rename(wal.c_str(), (aside + "-wal").c_str()) != 0) ::unlink(wal.c_str());
    ::unlink((path + "-shm").c_str());
    return aside;
}

// Copies every value into a fresh file and puts that in the old one's place. On success db_ is
// open on the new file; on any failure db_ is closed, and the caller must open something else.
bool UserDefault::rebuild(const std::string& path, const std::string& reason) {
    closeDb();
    // Read what the old file holds, through SQLite, read-only.
    std::vector<StoreEntry> entries;
    {
        sqlite3* old = nullptr;
        const std::string uri = fileUri(path, "?mode=ro");
        bool read = sqlite3_open_v2(uri.c_str(), &old, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
        sqlite3_stmt* all = nullptr;
        read = read && sqlite3_prepare_v2(old, "SELECT key, is_bool, value FROM kv", -1, &all, nullptr) == SQLITE_OK;
        int rc = SQLITE_ROW;
        while (read && (rc = sqlite3_step(all)) == SQLITE_ROW) {
            // SQLite holds 64 bits and an entry an int, so a larger number is cut to the nearest
            // limit and not wrapped.
            const int64_t value = sqlite3_column_int64(all, 2);
            entries.push_back({std::string(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)),
                                           size_t(sqlite3_column_bytes(all, 0))),
                               sqlite3_column_int(all, 1) != 0,
                               static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX))});
        }
        // Only SQLITE_DONE proves that the last row was reached. A read that broke off would make
        // a store with keys missing, so the rebuild gives up.
        read = read && rc == SQLITE_DONE;
        sqlite3_finalize(all);
        sqlite3_close_v2(old);
        if (!read) return false;
    }
    // The fresh store is made whole beside the old one, then takes its place in one rename.
    const std::string fresh = path + ".rebuild";
    auto removeFresh = [&fresh] {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) ::unlink((fresh + suffix).c_str());
    };
    // Clears what an interrupted rebuild may have left, or its old values would mix with the new
    // ones.
    removeFresh();
    std::string error;
    // Uses writeOnce and not write, whose repair steps could call rebuild again from within.
    bool written = openFile(fresh, &error) == SQLITE_OK && writeOnce(entries, nullptr) == SQLITE_OK;
    closeDb();   // checkpoints: the fresh file holds every value by itself
    const std::string aside = uniqueAsideName(path, ".damaged-");
    std::error_code ec;
    // Copied and not renamed, so the store exists under its own name until the final rename
    // replaces it.
    written = written && std::filesystem::copy_file(path, aside, ec);
    if (!written) {
        removeFresh();
        return false;
    }
    // The old log must not be replayed into the new file; one with frames stays with the old file.
    const std::string wal = path + "-wal";
    // An empty log, or one whose size cannot be read, is deleted; one with contents is moved
    // beside the old file, and deleted only if that fails.
    if (std::filesystem::file_size(wal, ec) == 0 || ec || std::rename(wal.c_str(), (aside + "-wal").c_str()) != 0)
        ::unlink(wal.c_str());
    ::unlink((path + "-shm").c_str());
    if (std::rename(fresh.c_str(), path.c_str()) != 0) {
        removeFresh();
        return false;
    }
    // Opened again by its real name, which also makes path_ point at the store and not at the
    // ".rebuild" file.
    if (openFile(path, &error) != SQLITE_OK) return false;
    logMessage(LogLevel::Warning,
               "UserDefault: the store '%s' refused every write though its folder can be written (%s); "
               "rebuilt it from its %zu values and set the old file aside as '%s'",
               path.c_str(), reason.c_str(), entries.size(), aside.c_str());
    return true;
}

// Replaces a store that turned out damaged while in use. True means db_ works again, though
// perhaps only in memory, and the caller should repeat its statement; the old values are no longer
// in it.
bool UserDefault::recoverFromCorruption(int rc) {
    // Runs once per open(), so a disk that damages each new file cannot cause an endless row of
    // replacements.
    if (!isCorruption(rc) || corruptionHandled_ || path_.empty()) return false;
    corruptionHandled_ = true;
    // Copied because closeDb clears path_.
    const std::string path = path_;
    const std::string reason = sqlite3_errstr(rc);
    closeDb();
    const std::string aside = moveAside(path);
    std::string error;
    if (!aside.empty() && openFile(path, &error) == SQLITE_OK) {
        logMessage(LogLevel::Warning,
                   "UserDefault: the store '%s' became unreadable (%s); moved it to '%s' and started a new one",
                   path.c_str(), reason.c_str(), aside.c_str());
        return true;
    }
    logMessage(LogLevel::Error,
               "UserDefault: the store '%s' became unreadable (%s) and could not be replaced; "
               "this run's progress will not be saved",
               path.c_str(), reason.c_str());
    openInMemory();
    reportUnsaved(rc);
    // A memory store counts as recovered too, so the repeated statement has something to run on.
    return db_ != nullptr;
}

// True only when the key has a row; a missing key and a failed read both answer false and leave
// *value alone.
bool UserDefault::readValue(const std::string& key, int64_t* value) {
    if (key.empty() || !ensureOpen()) return false;
    // The second round is for the store that recoverFromCorruption opened. A fresh one has no such
    // key, so the caller then gets its default.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc;
        {
            // The inner block ends the guard before recovery, which finalizes this statement and
            // would leave the guard with a dead pointer.
            StmtReset guard{getStmt_};
            sqlite3_bind_text(getStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(getStmt_);
            if (rc == SQLITE_ROW) *value = sqlite3_column_int64(getStmt_, 0);
        }
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        if (!recoverFromCorruption(rc)) {
            logMessage(LogLevel::Error, "UserDefault: cannot read '%s' from '%s': %s", key.c_str(), path_.c_str(),
                       sqlite3_errstr(rc));
            return false;
        }
    }
    return false;
}

// Writes the entries once with no repair: all of them take effect or none. With stored given, it
// receives the resulting values in the order of the entries, meaningful only when the result is
// SQLITE_OK.
int UserDefault::writeOnce(const std::vector<StoreEntry>& entries, std::vector<int>* stored) {
    // One statement commits by itself; several share a transaction.
    const bool batch = entries.size() > 1;
    // IMMEDIATE takes the write lock at the start, so a busy store refuses before the first entry
    // and not halfway.
    int rc = batch ? exec(db_, "BEGIN IMMEDIATE", nullptr) : SQLITE_OK;
    if (stored) stored->clear();
    for (size_t i = 0; rc == SQLITE_OK && i < entries.size(); ++i) {
        const StoreEntry& e = entries[i];
        using Merge = StoreEntry::Merge;
        sqlite3_stmt* stmt = e.merge == Merge::Larger ? raiseStmt_ : e.merge == Merge::Add ? addStmt_ : setStmt_;
        // Destroyed at the end of each round, so no statement is still active at COMMIT and the
        // next entry can bind again.
        StmtReset guard{stmt};
        sqlite3_bind_text(stmt, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 2, e.isBool ? 1 : 0);
        // Any true value is stored as 1: a bool entry with value 7 writes 1.
        sqlite3_bind_int(stmt, 3, e.isBool ? (e.value != 0) : e.value);
        if (e.merge == Merge::Add) {
            sqlite3_bind_int(stmt, 4, e.lowest);
            sqlite3_bind_int(stmt, 5, e.highest);
        }
        // The plain set statement returns no row, so the value sent is also the value stored. The
        // merging ones overwrite this with what RETURNING answers.
        int value = e.isBool ? (e.value != 0) : e.value;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            value = static_cast<int>(std::clamp<int64_t>(sqlite3_column_int64(stmt, 0), INT_MIN, INT_MAX));
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        if (stored) stored->push_back(value);
    }
    if (batch && rc == SQLITE_OK) rc = exec(db_, "COMMIT", nullptr);
    // Some errors make SQLite roll back by itself. Autocommit is off only while the transaction is
    // still open, so a second rollback is not attempted.
    if (batch && rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK", nullptr);
    return rc;
}

// The way in for all setters. One empty key refuses the whole list before anything is written, and
// an empty list succeeds without opening the store. After a repair the entries are written once
// more.
bool UserDefault::write(const std::vector<StoreEntry>& entries, std::vector<int>* stored) {
    for (const StoreEntry& e : entries) {
        if (e.key.empty()) {
            logMessage(LogLevel::Error, "UserDefault: refused a write with an empty key");
            return false;
        }
    }
    if (entries.empty()) return true;
    if (!ensureOpen()) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int rc = writeOnce(entries, stored);
        if (rc == SQLITE_OK) {
            writeFailing_ = false;
            return true;
        }
        if (rc == SQLITE_READONLY_DBMOVED && !path_.empty()) {
            // Another game on this folder replaced the file: go on with the one now there.
            const std::string path = path_;
            closeDb();
            std::string error;
            // Going on uses up one of the two rounds, so a file that keeps being replaced ends in
            // false and not in a loop.
            if (openFile(path, &error) == SQLITE_OK) continue;
            openCopyInMemory(path) || openInMemory();
        }
        const std::string path = path_;
        // An extended code still has SQLITE_READONLY in its low byte. The rebuild is tried once
        // per open(), and not when the disk itself refuses or the store is in memory.
        if ((rc & 0xff) == SQLITE_READONLY && !rebuildTried_ && !path.empty() && !diskRefusesWrites(path)) {
            rebuildTried_ = true;
            if (rebuild(path, sqlite3_errstr(rc))) continue;
            // A failed rebuild leaves no connection, so later reads and writes need a store from
            // here.
            if (!db_) openCopyInMemory(path) || openInMemory();
        }
        if (!recoverFromCorruption(rc)) {
            // A full disk would otherwise print on every coin.
            if (!writeFailing_) {
                logMessage(LogLevel::Error, "UserDefault: cannot write '%s' to '%s': %s", entries[0].key.c_str(),
                           path.c_str(), sqlite3_errstr(rc));
                reportUnsaved(rc);
            }
            // Stays set until a write succeeds, so a lasting failure logs one line and a new
            // failure after a success logs again.
            writeFailing_ = true;
            return false;
        }
    }
    return false;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    int64_t value = 0;
    return readValue(key, &value) ? value != 0 : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    int64_t value = 0;
    if (!readValue(key, &value)) return defaultValue;
    // Such a number gives the default here, while allEntries cuts it to the nearest limit.
    if (value < INT_MIN || value > INT_MAX) return defaultValue;  // not written by us
    return static_cast<int>(value);
}

bool UserDefault::setBoolForKey(const std::string& key, bool value) { return write({{key, true, value ? 1 : 0}}); }

bool UserDefault::setIntegerForKey(const std::string& key, int value) { return write({{key, false, value}}); }

bool UserDefault::setEntries(const std::vector<StoreEntry>& entries) { return write(entries); }

std::optional<int> UserDefault::raiseIntegerForKey(const std::string& key, int value) {
    std::vector<int> stored;
    // Returns what is stored after the merge, which may be more than the value offered; no value
    // means the write failed.
    if (!write({{key, false, value, StoreEntry::Merge::Larger}}, &stored) || stored.empty()) return std::nullopt;
    return stored[0];
}

// With no row yet, the change itself is brought into range and stored: -5 within 0 to 99 stores 0.
// The result is the new total, or no value when the write failed.
std::optional<int> UserDefault::addToIntegerForKey(const std::string& key, int change, int lowest, int highest) {
    std::vector<int> stored;
    if (!write({{key, false, change, StoreEntry::Merge::Add, lowest, highest}}, &stored) || stored.empty())
        return std::nullopt;
    return stored[0];
}

// Gives the stored 64-bit number uncut, and tells a missing key from a stored 0.
std::optional<int64_t> UserDefault::findValueForKey(const std::string& key) {
    int64_t value = 0;
    if (!readValue(key, &value)) return std::nullopt;
    return value;
}

bool UserDefault::hasKey(const std::string& key) {
    if (key.empty() || !ensureOpen()) return false;
    StmtReset guard{hasStmt_};
    sqlite3_bind_text(hasStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // Anything but a row answers false, an error included.
    return sqlite3_step(hasStmt_) == SQLITE_ROW;
}

bool UserDefault::deleteValueForKey(const std::string& key) {
    if (key.empty() || !ensureOpen()) return false;
    StmtReset guard{delStmt_};
    sqlite3_bind_text(delStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // A delete that matches nothing also ends in SQLITE_DONE, so true means the key is gone, not
    // that it was there.
    return sqlite3_step(delStmt_) == SQLITE_DONE;
}

// Lists the entries in key order. If the read breaks off, the error is logged and the entries read
// so far are returned.
std::vector<StoreEntry> UserDefault::allEntries() {
    std::vector<StoreEntry> entries;
    if (!ensureOpen()) return entries;
    StmtReset guard{allStmt_};
    int rc;
    while ((rc = sqlite3_step(allStmt_)) == SQLITE_ROW) {
        StoreEntry e;
        const unsigned char* key = sqlite3_column_text(allStmt_, 0);
        const int keyLength = sqlite3_column_bytes(allStmt_, 0);
        // The length comes from SQLite, so a key with a zero byte inside is copied whole.
        e.key.assign(reinterpret_cast<const char*>(key), static_cast<size_t>(keyLength));
        e.isBool = sqlite3_column_int(allStmt_, 1) != 0;
        const int64_t value = sqlite3_column_int64(allStmt_, 2);
        e.value = e.isBool ? (value != 0) : static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
        entries.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE)
        logMessage(LogLevel::Error, "UserDefault: cannot list '%s': %s", path_.c_str(), sqlite3_errmsg(db_));
    return entries;
}

void UserDefault::setSynchronousFull(bool full) {
    // Remembered even with no store open, because openFile reads it on the next open.
    synchronousFull_ = full;
    // A memory store has nothing to flush, so it is skipped. For a file, asking for less than FULL
    // has effect only in WAL mode.
    if (db_ && !path_.empty())
        exec(db_, full || !wal_ ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr);
}

}  // namespace engine
