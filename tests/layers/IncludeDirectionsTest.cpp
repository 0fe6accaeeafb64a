// The source tree's layers, read from its include lines: each folder of src
// includes only the folders below it (docs/engine.md draws the order). The
// build's include paths already refuse most wrong includes; this also covers
// the engine's own modules, which share one include root.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The module a source file belongs to: "engine" for src/engine's own files,
// "engine/media" for a module folder of the engine, otherwise the top folder.
std::string moduleOf(const std::string& relative) {
    const size_t slash = relative.find('/');
    if (slash == std::string::npos) return "";  // main.cpp: the program, may include anything
    const std::string top = relative.substr(0, slash);
    if (top != "engine") return top;
    const size_t second = relative.find('/', slash + 1);
    return second == std::string::npos ? "engine" : relative.substr(0, second);
}

// What each module may include, itself included.
const std::map<std::string, std::set<std::string>>& allowed() {
    static const std::map<std::string, std::set<std::string>> table = [] {
        std::map<std::string, std::set<std::string>> t;
        t["engine"] = {"engine"};
        for (const char* m : {"engine/media", "engine/audio", "engine/net"}) t[m] = {"engine", m};
        for (const char* m : {"engine/armature", "engine/tilemap", "engine/ui"})
            t[m] = {"engine", "engine/media", m};
        t["engine/layout"] = {"engine", "engine/media", "engine/ui", "engine/layout"};
        std::set<std::string> engineAll = {"engine"};
        for (const auto& [m, deps] : t) engineAll.insert(m);
        t["platform"] = engineAll;
        t["platform"].insert("platform");
        // The game's folders, bottom to top: each sees the engine and the folders below it.
        std::set<std::string> game = engineAll;
        for (const char* g : {"data", "services", "world", "actors", "play", "app"}) {
            game.insert(g);
            t[g] = game;
        }
        return t;
    }();
    return table;
}

struct Include {
    std::string file;
    int line;
    std::string target;
    bool angled;
};

std::vector<Include> includesOf(const fs::path& root) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        int n = 0;
        while (std::getline(in, text)) {
            ++n;
            std::smatch m;
            if (std::regex_search(text, m, kInclude))
                out.push_back({fs::relative(entry.path(), root).generic_string(), n, m[2], m[1] == "<"});
        }
    }
    return out;
}

}  // namespace

TEST(IncludeDirectionsTest, EveryFolderIncludesOnlyTheLayersBelowIt) {
    const fs::path src = fs::path(BROLT_SOURCE_DIR) / "src";
    const auto includes = includesOf(src);
    ASSERT_GT(includes.size(), 100u) << "no sources found under " << src;
    std::vector<std::string> wrong;
    for (const Include& inc : includes) {
        const std::string from = moduleOf(inc.file);
        if (from.empty()) continue;
        const auto rule = allowed().find(from);
        if (rule == allowed().end()) {
            wrong.push_back(inc.file + ": folder " + from + " has no place in the layers");
            continue;
        }
        const std::string where = inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target;
        if (inc.angled) {
            // SDL is the platform's alone.
            if (inc.target.rfind("SDL", 0) == 0 && from != "platform") wrong.push_back(where);
            continue;
        }
        const std::string to = moduleOf(inc.target);
        if (to.empty()) continue;  // a header next to the file
        if (!rule->second.count(to)) wrong.push_back(where);
    }
    EXPECT_TRUE(wrong.empty()) << [&] {
        std::string all;
        for (const auto& w : wrong) all += "  " + w + "\n";
        return all;
    }();
}
