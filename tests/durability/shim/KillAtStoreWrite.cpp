// Preloaded into the game by the durability test. It watches the store's
// commits from outside the game, logs what each one made durable, and kills
// the process with SIGKILL right after the commit that the test names:
//   BROLT_WRITE_LOG=FILE     append "commit N" and one "KEY VALUE" line per
//                            value of that commit, once it has committed
//   BROLT_KILL_AT_WRITE=N    SIGKILL just after the N-th commit (1-based)
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

using StepFn = int (*)(sqlite3_stmt*);
using ExecFn = int (*)(sqlite3*, const char*, int (*)(void*, int, char**, char**), void*, char**);

std::string& pending() {
    static std::string lines;
    return lines;
}

int commits = 0;

// "INSERT INTO kv (key, is_bool, value) VALUES ('coin_num', 0, 5) ..." -> "coin_num 5".
// A merged write answers the value it left (RETURNING value): that one counts.
std::string entryOf(const char* sql, const long long* returned) {
    const char* values = sql ? std::strstr(sql, "VALUES ('") : nullptr;
    if (!values) return {};
    const char* key = values + 9;
    const char* end = std::strstr(key, "', ");
    if (!end) return {};
    const char* comma = std::strchr(end + 3, ',');
    if (!comma) return {};
    return std::string(key, end) + " " + std::to_string(returned ? *returned : std::atoll(comma + 1)) + "\n";
}

// The value a write statement in progress answered, by statement.
std::map<sqlite3_stmt*, long long>& returnedValues() {
    static std::map<sqlite3_stmt*, long long> values;
    return values;
}

void committed() {
    ++commits;
    if (const char* path = std::getenv("BROLT_WRITE_LOG")) {
        const std::string text = "commit " + std::to_string(commits) + "\n" + pending();
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            if (::write(fd, text.data(), text.size()) < 0) {}
            ::close(fd);
        }
    }
    pending().clear();
    const char* killAt = std::getenv("BROLT_KILL_AT_WRITE");
    if (killAt && std::atoi(killAt) == commits) ::raise(SIGKILL);
}

}  // namespace

extern "C" int sqlite3_step(sqlite3_stmt* stmt) {
    static StepFn real = reinterpret_cast<StepFn>(::dlsym(RTLD_NEXT, "sqlite3_step"));
    const int rc = real(stmt);
    if (sqlite3_stmt_readonly(stmt)) return rc;
    if (rc == SQLITE_ROW) returnedValues()[stmt] = sqlite3_column_int64(stmt, 0);
    if (rc != SQLITE_DONE) return rc;
    const auto returned = returnedValues().find(stmt);
    if (char* sql = sqlite3_expanded_sql(stmt)) {
        pending() += entryOf(sql, returned == returnedValues().end() ? nullptr : &returned->second);
        sqlite3_free(sql);
    }
    if (returned != returnedValues().end()) returnedValues().erase(returned);
    if (sqlite3_get_autocommit(sqlite3_db_handle(stmt))) committed();
    return rc;
}

extern "C" int sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**), void* arg,
                            char** error) {
    static ExecFn real = reinterpret_cast<ExecFn>(::dlsym(RTLD_NEXT, "sqlite3_exec"));
    const int rc = real(db, sql, callback, arg, error);
    if (sql && std::strncmp(sql, "COMMIT", 6) == 0 && rc == SQLITE_OK) committed();
    if (sql && std::strncmp(sql, "ROLLBACK", 8) == 0) pending().clear();
    return rc;
}
