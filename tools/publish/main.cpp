// publish: makes a content update that any static web server or CDN can serve,
// and the manifests the game ships with.
//
//   publish update CONTENT_DIR OUT_DIR --version V [--base-url URL]
//       OUT_DIR/brolt/36/update/project.manifest   every file of CONTENT_DIR with size and SHA-256
//       OUT_DIR/brolt/36/update/version.manifest   the same without the files
//       OUT_DIR/brolt/36/update/PATH               each file, where packageUrl + PATH finds it
//       OUT_DIR/brolt/ip                           the answer to the game's address probe
//   publish local CONTENT_DIR --version V [--base-url URL]
//       CONTENT_DIR/project_local.manifest     URLs by the server's name ({serverName})
//       CONTENT_DIR/project_local_ip.manifest  URLs by its numeric address ({serverAddress})
//
// The base URL defaults to http://{serverName}/brolt/36/update/; the game
// fills in {serverName} and {serverAddress} from its settings. The game
// fetches from the URLs of the manifests it ships (publish local), never from
// those of a downloaded one: in an update they are for the record. Files
// whose names start with a dot and the manifests themselves are left out.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Options.h"
#include "engine/net/Manifest.h"

namespace fs = std::filesystem;
using engine::Manifest;
using engine::ManifestAsset;

namespace {

const char* const kUpdatePath = "brolt/36/update/";
const char* const kDefaultBase = "http://{serverName}/brolt/36/update/";

int usage() {
    std::fprintf(stderr,
                 "usage: publish update CONTENT_DIR OUT_DIR --version V [--base-url URL]\n"
                 "       publish local CONTENT_DIR --version V [--base-url URL]\n");
    return 2;
}

bool isManifestName(const std::string& name) {
    return name == "project.manifest" || name == "version.manifest" || name == "project_local.manifest" ||
           name == "project_local_ip.manifest";
}

// Every file of the folder, by relative path; false with a message for one
// that an update could not carry.
bool collect(const fs::path& root, Manifest& m) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.front() == '.') {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || isManifestName(name)) continue;
        const std::string path = it->path().lexically_relative(root).generic_string();
        if (!Manifest::isSafeAssetPath(path)) {
            std::fprintf(stderr, "publish: %s: the name cannot be carried by an update (letters, digits, . _ - + "
                                 "and inner blanks only)\n", path.c_str());
            return false;
        }
        ManifestAsset a;
        a.path = path;
        a.size = int64_t(it->file_size());
        a.sha256 = Manifest::sha256OfFile(it->path().string());
        if (a.sha256.empty()) {
            std::fprintf(stderr, "publish: %s cannot be read\n", it->path().c_str());
            return false;
        }
        m.assets.push_back(std::move(a));
    }
    if (ec) {
        std::fprintf(stderr, "publish: %s: %s\n", root.c_str(), ec.message().c_str());
        return false;
    }
    std::sort(m.assets.begin(), m.assets.end(), [](const auto& x, const auto& y) { return x.path < y.path; });
    return true;
}

Manifest headOf(const std::string& version, const std::string& base) {
    Manifest m;
    m.version = version;
    m.packageUrl = base;
    m.remoteManifestUrl = base + "project.manifest";
    m.remoteVersionUrl = base + "version.manifest";
    return m;
}

// Written only when different, so a build that changed nothing touches nothing.
bool write(const fs::path& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream old;
    old << in.rdbuf();
    if (in && old.str() == text) return true;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) std::fprintf(stderr, "publish: cannot write %s\n", path.c_str());
    return bool(out);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> plain;
    std::string version, base = kDefaultBase;
    engine::Options table;
    table.value("--version", "V", "", engine::Options::into(version));
    table.value("--base-url", "URL", "", engine::Options::into(base));
    const std::string refused =
        table.parse(std::vector<std::string>(argv + 1, argv + argc), [&plain](const std::string& word) {
            plain.push_back(word);
            return std::string();
        });
    if (!refused.empty()) {
        std::fprintf(stderr, "publish: %s\n", refused.c_str());
        return usage();
    }
    if (plain.empty() || version.empty()) return usage();
    if (version.find_first_not_of("0123456789.") != std::string::npos) {
        std::fprintf(stderr, "publish: --version '%s' is not a dotted number such as 1.0.2\n", version.c_str());
        return 2;
    }
    if (base.empty() || base.back() != '/') base += '/';
    const bool update = plain[0] == "update";
    if ((update && plain.size() != 3) || (!update && (plain[0] != "local" || plain.size() != 2))) return usage();
    const fs::path content = plain[1];
    std::error_code ec;
    if (!fs::is_directory(content, ec)) {
        std::fprintf(stderr, "publish: %s is not a folder\n", content.c_str());
        return 2;
    }

    Manifest m = headOf(version, base);
    if (!collect(content, m)) return 1;

    if (!update) {
        const std::string byName = m.toJson();
        const bool ok = write(content / "project_local.manifest", byName) &&
                        write(content / "project_local_ip.manifest", replaced(byName, "{serverName}", "{serverAddress}"));
        return ok ? 0 : 1;
    }

    const fs::path out = fs::path(plain[2]) / kUpdatePath;
    Manifest head = headOf(version, base);
    bool ok = write(out / "project.manifest", m.toJson()) && write(out / "version.manifest", head.toJson()) &&
              write(fs::path(plain[2]) / "brolt" / "ip", "ok\n");
    for (const ManifestAsset& a : m.assets) {
        if (!ok) break;
        fs::create_directories((out / a.path).parent_path(), ec);
        fs::copy_file(content / a.path, out / a.path, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "publish: cannot copy %s: %s\n", a.path.c_str(), ec.message().c_str());
            ok = false;
        }
    }
    if (ok) std::printf("publish: version %s, %zu files, in %s\n", version.c_str(), m.assets.size(), out.c_str());
    return ok ? 0 : 1;
}
