#include "LevelDocs.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "LevelKinds.h"
#include "LevelPack.h"
#include "LevelPicture.h"
#include "LevelRun.h"
#include "LevelSource.h"
#include "data/DataStub.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLastLevel = 70;   // the book leaves out the test maps past it
constexpr double kFlatShare = 0.6;   // a floor this much one height needs a reason

struct Entry {
    int level = 0;
    LevelSource source;
    bool readable = false;
    LevelRun run, gemRun;
    bool hasGemRun = false;
    std::set<std::string> kinds;
};

std::set<std::string> kindsOf(const LevelSource& s) {
    std::set<std::string> out;
    for (auto layer : {LevelSource::kItems, LevelSource::kInfo})
        for (uint32_t gid : s.cells[layer]) {
            const LevelKinds::KindInfo& k = LevelKinds::info(LevelKinds::kindOfGid(gid));
            if (k.listed) out.insert(k.name);
        }
    return out;
}

std::string joined(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "—" : out;
}

std::string seconds(const LevelRun& run) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", run.seconds());
    return text;
}

// Table cells hold no pipes or line breaks.
std::string cellText(std::string s) {
    for (char& c : s)
        if (c == '|' || c == '\n') c = ' ';
    return s;
}

std::string gemsText(const Entry& e, int placed) {
    std::string text = std::to_string(placed);
    if (e.run.wonFrame) text += "; the run takes " + std::to_string(e.run.gemsTaken);
    if (e.hasGemRun && e.gemRun.wonFrame && !e.gemRun.diedFrame)
        text += "; gem run " + std::to_string(e.gemRun.gemsTaken) + " in " + seconds(e.gemRun);
    return text;
}

std::string percent(double share) { return std::to_string(int(share * 100 + 0.5)) + " %"; }

int countOf(const LevelSource& s, SpriteType kind) {
    int n = 0;
    for (auto layer : {LevelSource::kItems, LevelSource::kInfo})
        for (uint32_t gid : s.cells[layer]) n += LevelKinds::kindOfGid(gid) == kind;
    return n;
}

}  // namespace

int LevelDocs::write(const LevelDocsConfig& config, const std::vector<int>& levels) {
    const fs::path root = config.root, pictures = root / "docs" / "levels";
    std::error_code ec;
    fs::create_directories(pictures, ec);
    LevelPicture painter;
    std::string error;
    if (!painter.loadTileset((fs::path(config.resDir) / "tileset" / "map_1.png").string(), config.cell, &error)) {
        std::fprintf(stderr, "leveltool: %s\n", error.c_str());
        return 1;
    }
    char pattern[] = "/tmp/leveltool-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fprintf(stderr, "leveltool: cannot make a work folder in /tmp\n");
        return 1;
    }
    const fs::path work = pattern;

    std::vector<Entry> entries(levels.size());
    std::atomic<size_t> next{0};
    std::atomic<int> problems{0};
    std::mutex printing;
    auto say = [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(printing);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    auto worker = [&] {
        for (size_t i = next++; i < entries.size(); i = next++) {
            Entry& e = entries[i];
            e.level = levels[i];
            const std::string n = std::to_string(e.level);
            std::string why;
            e.readable = e.source.read((root / "content" / "levels" / (n + ".tmx")).string(), &why);
            if (!e.readable) {
                say("content/levels/" + n + ".tmx: " + why);
                ++problems;
                continue;
            }
            e.kinds = kindsOf(e.source);
            // The runs play the source as it stands, not what the last build packed.
            std::string stored;
            {
                std::ifstream in(e.source.path, std::ios::binary);
                std::ostringstream text;
                text << in.rdbuf();
                if (!LevelPack::pack(text.str(), &stored, &why)) {
                    say("content/levels/" + n + ".tmx: " + why);
                    ++problems;
                    continue;
                }
            }
            const fs::path replays = root / "content" / "replays";
            if (e.level > 0 && fs::exists(replays / (n + ".txt"))) {
                e.run = LevelRun::play(config.program, config.resDir, e.level, (replays / (n + ".txt")).string(),
                                       (work / n).string(), stored);
                if (!e.run.wonFrame || e.run.diedFrame) {
                    say("content/replays/" + n + ".txt: " + (e.run.ran ? (e.run.diedFrame ? "the hero dies" : "does not win")
                                                                       : e.run.error));
                    ++problems;
                }
            }
            e.hasGemRun = e.level > 0 && fs::exists(replays / (n + "-gems.txt"));
            if (e.hasGemRun)
                e.gemRun = LevelRun::play(config.program, config.resDir, e.level, (replays / (n + "-gems.txt")).string(),
                                          (work / (n + "-gems")).string(), stored);
            if (!painter.write(e.source, e.run.route, (pictures / (n + ".png")).string(), &why)) {
                say(why);
                ++problems;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < std::max(1, config.jobs); ++j) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    fs::remove_all(work, ec);
    if (!config.writeBook) return problems;

    std::ostringstream md;
    md << "# The levels\n\n"
          "Written by `build/leveltool docs` from the level sources and their recorded runs; do not edit.\n"
          "Size: columns × rows. "
          "Each picture shows the whole map with the route of the recorded run (yellow).\n"
          "Holds: the kinds of things the level has; new: those no earlier level has. Gems: placed; how many\n"
          "the recorded run takes; the gem run, where there is one. Run: when the recorded run wins.\n"
          "Floor: the share of the map's columns (pits included) whose ground stands at its most common height;\n"
          "over 60 % the level's section says why. Changed: what the last pass over the level changed.\n"
          "How harsh each level is to a careless player, and how that climbs from decade to decade:\n"
          "[the difficulty climb](difficulty.md).\n\n"
          "| Level | Idea | Theme | Size | Holds | New | Gems | Run | Floor | Changed |\n"
          "| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n";
    std::set<std::string> seen;
    int gemRuns = 0;
    std::vector<const Entry*> ordered;
    for (const Entry& e : entries) ordered.push_back(&e);
    std::sort(ordered.begin(), ordered.end(), [](const Entry* a, const Entry* b) { return a->level < b->level; });
    for (const Entry* e : ordered) {
        if (!e->readable || e->level > kLastLevel) continue;
        std::set<std::string> fresh;
        if (e->level > 0)
            for (const std::string& k : e->kinds)
                if (!seen.count(k)) fresh.insert(k);
        if (e->level > 0) seen.insert(e->kinds.begin(), e->kinds.end());
        gemRuns += e->hasGemRun && e->gemRun.wonFrame && !e->gemRun.diedFrame && e->gemRun.gemsTaken == 3;
        const std::string n = std::to_string(e->level);
        md << "| [" << n << "](#level-" << n << ") | " << cellText(e->source.idea.empty() ? "—" : e->source.idea) << " | "
           << LevelKinds::themeName(DataStub::themeOfLevel(std::max(e->level, 0))) << " | " << e->source.width << " × "
           << e->source.height << " | " << joined(e->kinds) << " | " << (e->level > 0 ? joined(fresh) : "—") << " | "
           << gemsText(*e, countOf(e->source, kSpGem)) << " | " << (e->run.wonFrame ? seconds(e->run) : "—") << " | "
           << percent(e->source.floorShare()) << " | " << cellText(e->source.changes.empty() ? "—" : e->source.changes)
           << " |\n";
    }
    md << "\n" << gemRuns << (gemRuns == 1 ? " level has" : " levels have") << " a gem run that takes all three gems.\n";
    for (const Entry* e : ordered) {
        if (!e->readable || e->level > kLastLevel) continue;
        const std::string n = std::to_string(e->level);
        md << "\n### Level " << n << "\n\n" << cellText(e->source.idea) << (e->source.idea.empty() ? "" : "\n\n");
        if (e->level > 0 && e->source.floorShare() > kFlatShare)
            md << "Its floor is " << percent(e->source.floorShare()) << " one height: "
               << (e->source.flat.empty() ? "no reason given." : cellText(e->source.flat)) << "\n\n";
        md << "![level " << n << "](levels/" << n << ".png)\n";
    }
    std::ofstream out(root / "docs" / "levels.md");
    out << md.str();
    if (!out) {
        std::fprintf(stderr, "leveltool: docs/levels.md cannot be written\n");
        ++problems;
    }
    return problems;
}
