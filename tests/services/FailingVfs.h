// An SQLite file layer over the real one that refuses to open the write-ahead
// log with a chosen error, as a full disk, an I/O error or a folder that takes
// no new files would. Installed as the default for the life of the object.
#pragma once

#include <sqlite3.h>

namespace services_test {

class FailingVfs {
public:
    explicit FailingVfs(int walOpenError) {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "brolt-failing";
        vfs_.pNext = nullptr;
        vfs_.xOpen = &FailingVfs::open;
        error() = walOpenError;
        baseVfs() = base_;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FailingVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

private:
    static int& error() {
        static int value = SQLITE_OK;
        return value;
    }
    static sqlite3_vfs*& baseVfs() {
        static sqlite3_vfs* vfs = nullptr;
        return vfs;
    }
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        if (flags & SQLITE_OPEN_WAL) {
            file->pMethods = nullptr;
            return error();
        }
        return baseVfs()->xOpen(baseVfs(), name, file, flags, outFlags);
    }

    sqlite3_vfs* base_;
    sqlite3_vfs vfs_;
};

}  // namespace services_test
