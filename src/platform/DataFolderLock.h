// One game per data folder, told rather than enforced: a lock on a file in
// the folder, held for the life of the process (the system lets go of it
// however the process ends). A second game on the same folder finds it held,
// says so once, and plays on.
#pragma once

#include <string>

namespace platform {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "brolt.lock";

    DataFolderLock() = default;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    enum class Outcome {
        Held,        // this process holds the folder
        HeldByOther, // another process does
        Unavailable, // no lock file could be made (a read-only folder): nothing to tell
    };
    // Takes the lock on folder/kFileName, creating the folder and file as needed.
    Outcome take(const std::string& folder);

private:
    int fd_ = -1;
};

}  // namespace platform
