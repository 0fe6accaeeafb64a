// Finding and reading files through an ordered list of search paths, and the
// writable folder of the user (store, downloads, settings, logs).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Search paths are tried in order; a relative name is looked up under each.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void addSearchPath(const std::string& path, bool front = false);
    // Relative search paths (and names looked up with no search path set) are
    // taken under this folder; "" is the working folder.
    void setDefaultResourceRootPath(const std::string& dir);
    const std::string& getDefaultResourceRootPath() const { return resourceRoot_; }

    // Full path of the first match, or "" when no search path has the file.
    // An absolute name is answered as it is when it exists.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    // A missing file answers nullopt quietly (the caller names what it wanted);
    // a file that exists but cannot be read also logs the reason.
    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& filename) const;
    std::optional<std::string> getStringFromFile(const std::string& filename) const;
    // The bytes of the file at a full path, without a message; on failure
    // nullopt and, when error is given, why ("cannot open 'PATH': ...").
    // Safe from any thread.
    static std::optional<std::vector<uint8_t>> readBytes(const std::string& path, std::string* error);
    // Writes atomically: a temporary file renamed over the target.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;

    // Writable folder, ends with '/'; created on demand. Default: XDG data home + "/brolt/".
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

private:
    std::string resolveSearchPath(const std::string& dir) const;

    std::vector<std::string> searchPaths_;
    std::string resourceRoot_;
    std::string writablePath_;
};

}  // namespace engine
