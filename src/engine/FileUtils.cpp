/*
 * Finds resource files along an ordered list of search folders, reads them whole, and writes files
 * so that a reader sees either the old content or the new. Lookups go through fullPathForFilename,
 * which returns an empty string when nothing matches, and the reading methods turn that into an
 * empty optional. Stored folders end with a slash or are empty, so paths are built by plain
 * concatenation. Writing takes a full path and does not use the search folders; getWritablePath
 * supplies a folder for it.
 */
#include "engine/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace engine {

namespace {

std::string withSlash(std::string dir) {
    // An empty string stays empty, since adding a slash would turn it into the file system root.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// stat follows symbolic links, so a link to a regular file counts, while a folder of the same name
// does not.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The user's data home as XDG defines it: $XDG_DATA_HOME when it is absolute,
// else ~/.local/share.
std::string dataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return withSlash(xdg);
    const char* home = std::getenv("HOME");
    // A relative HOME is treated like a missing one, and the user database is asked instead.
    if (!home || home[0] != '/') {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    // Last resort when no absolute home is known: the system's temporary folder.
    if (!home || home[0] != '/') return withSlash(std::filesystem::temp_directory_path().string());
    return withSlash(home) + ".local/share/";
}

bool makeDirs(const std::string& dir, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // An error does not matter if the folder exists after all. The message is set only on failure,
    // and error may be null.
    if (ec && !std::filesystem::is_directory(dir)) {
        if (error) *error = ec.message();
        return false;
    }
    return true;
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked. If it takes 4 of 10, the next round starts 4
        // bytes further with 6 left. An interrupted call is repeated.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Writes a temporary file, flushes it to disk and renames it over the target. On failure before
// the rename takes effect, an existing target keeps its old content.
bool writeAtomically(const uint8_t* data, size_t size, const std::string& fullPath) {
    if (fullPath.empty() || fullPath.back() == '/') {
        logMessage(LogLevel::Error, "FileUtils: cannot write '%s': not a file name", fullPath.c_str());
        return false;
    }
    const std::filesystem::path target(fullPath);
    // A bare file name has no parent, so the current folder is used.
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    std::string error;
    if (!makeDirs(dir, &error)) {
        logMessage(LogLevel::Error, "FileUtils: cannot write '%s': cannot create folder '%s': %s", fullPath.c_str(),
                   dir.c_str(), error.c_str());
        return false;
    }
    // The temporary lives beside the target so the rename stays on one file system.
    std::string temp = fullPath + ".XXXXXX";
    // mkstemp replaces the X characters in place, so from here on temp holds the real name for the
    // rename or the unlink.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        logMessage(LogLevel::Error, "FileUtils: cannot write '%s': %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    // Kept for the log message, because the calls that follow may change errno.
    int savedErrno = errno;
    // close stands first in the expression so that it also runs when writing failed; otherwise the
    // descriptor would leak.
    ok = (::close(fd) == 0) && ok;
    if (ok) {
        // mkstemp makes the file private; give it the usual permissions.
        ::chmod(temp.c_str(), 0644);
        ok = ::rename(temp.c_str(), fullPath.c_str()) == 0;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        logMessage(LogLevel::Error, "FileUtils: cannot write '%s': %s", fullPath.c_str(), std::strerror(savedErrno));
        return false;
    }
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    // A failure here is not reported, since the new file is already in place under its name.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    // The list is rebuilt through addSearchPath, so a repeated folder keeps its last position:
    // "a", "b", "a" becomes "b/", "a/".
    searchPaths_.clear();
    for (const auto& p : paths) addSearchPath(p);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    // "" stands for the resource root itself.
    std::string dir = path.empty() ? std::string() : withSlash(path);
    // A folder already listed is moved, not added twice. The comparison uses the form with the
    // slash, so "fonts" and "fonts/" are the same entry.
    for (auto it = searchPaths_.begin(); it != searchPaths_.end(); ++it) {
        if (*it == dir) {
            searchPaths_.erase(it);
            break;
        }
    }
    if (front)
        searchPaths_.insert(searchPaths_.begin(), dir);
    else
        searchPaths_.push_back(dir);
}

void FileUtils::setDefaultResourceRootPath(const std::string& dir) {
    resourceRoot_ = dir.empty() ? std::string() : withSlash(dir);
}

std::string FileUtils::resolveSearchPath(const std::string& dir) const {
    return isAbsolute(dir) ? dir : resourceRoot_ + dir;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    if (isAbsolute(filename)) return isRegularFile(filename) ? filename : std::string();
    if (searchPaths_.empty()) {
        std::string candidate = resourceRoot_ + filename;
        return isRegularFile(candidate) ? candidate : std::string();
    }
    // The first match wins, so earlier folders override later ones. With root "/game/" and folders
    // "hd/" and "", "a.png" is tried as "/game/hd/a.png", then as "/game/a.png".
    for (const auto& dir : searchPaths_) {
        std::string candidate = resolveSearchPath(dir) + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

// An empty file gives an empty vector, which is different from the nullopt of a failure.
std::optional<std::vector<uint8_t>> FileUtils::readBytes(const std::string& path, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = "cannot open '" + path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<uint8_t> data;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.insert(data.end(), buffer, buffer + n);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart,
    // and it must be asked before fclose.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        if (error) *error = "cannot read '" + path + "': read error";
        return std::nullopt;
    }
    return data;
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& filename) const {
    const std::string path = fullPathForFilename(filename);
    // A file that is not found returns nothing without a log line; only a file that was found but
    // cannot be read is logged.
    if (path.empty()) return std::nullopt;
    std::string error;
    auto data = readBytes(path, &error);
    if (!data) logMessage(LogLevel::Error, "FileUtils: %s", error.c_str());
    return data;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& filename) const {
    auto data = getDataFromFile(filename);
    if (!data) return std::nullopt;
    // Bytes are copied as they are, with no conversion of encoding or line ends, and zero bytes
    // are kept.
    return std::string(data->begin(), data->end());
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    return writeAtomically(data.data(), data.size(), fullPath);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    return writeAtomically(reinterpret_cast<const uint8_t*>(text.data()), text.size(), fullPath);
}

std::string FileUtils::getWritablePath() const {
    std::string dir = writablePath_.empty() ? dataHome() + "brolt/" : writablePath_;
    std::string error;
    static std::atomic<bool> reported{false};
    // makeDirs comes first in the condition, so the folder is created again if it has vanished
    // between calls. The flag is touched only on failure and limits the message to one per
    // process; the path is returned either way.
    if (!makeDirs(dir, &error) && !reported.exchange(true))
        logMessage(LogLevel::Error, "FileUtils: cannot create the writable folder '%s': %s", dir.c_str(),
                   error.c_str());
    return dir;
}

void FileUtils::setWritablePath(const std::string& dir) {
    // An empty path goes back to the default folder under the user's data home.
    if (dir.empty()) {
        writablePath_.clear();
        return;
    }
    // Made absolute now, so a later change of the working folder cannot move it.
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(dir, ec);
    // With the working folder "/game", "saves/../data" becomes "/game/data/". If no absolute path
    // can be made, the path is kept as given.
    writablePath_ = withSlash(ec ? dir : abs.lexically_normal().string());
}

}  // namespace engine
