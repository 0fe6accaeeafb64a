// contentgen: draws, rigs, lays out, synthesises and composes the game's
// whole resource tree into a folder, the same bytes on every run.
//
//   contentgen OUT_DIR [--font FILE] [--contact-sheet FILE] [--key P0,P1,P2,P3] [--sections DIR]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "BackgroundArt.h"
#include "ContactSheet.h"
#include "Effects.h"
#include "Layouts.h"
#include "Mp3Encoder.h"
#include "Music.h"
#include "PickupArt.h"
#include "ResourceWriter.h"
#include "Rigs.h"
#include "TextArt.h"
#include "TilesetArt.h"
#include "UiArt.h"
#include "engine/Image.h"
#include "engine/Options.h"
#include "engine/TextureKey.h"
#include "platform/SdlMediaCodecs.h"

using namespace contentgen;

namespace {

// A field left at its default means the flag was not given: an empty contactSheet is filled in by
// parse(), and an empty sections leaves the separate row pictures unwritten.
struct Options {
    std::string out;
    std::string font = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    std::string contactSheet;
    std::string sections;
    engine::TextureKeyParts key = engine::TextureKey::defaults();
};

// Splits at commas and keeps empty pieces, so "1,2,3," gives four parts and is refused for the
// last. Base 0 lets each part be decimal, hexadecimal with 0x, or octal with a leading 0: "0x10"
// is 16 and "010" is 8. Parts are stored as they are read, so after a false return the key may be
// partly changed and must not be used.
bool parseKey(const std::string& text, engine::TextureKeyParts& key) {
    std::vector<std::string> parts;
    size_t pos = 0;
    for (;;) {
        size_t end = text.find(',', pos);
        parts.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    if (parts.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        char* stop = nullptr;
        unsigned long long v = std::strtoull(parts[i].c_str(), &stop, 0);
        // strtoull turns an empty string into 0 with stop on the terminator, just like a good
        // number, hence the separate test. A number too big for the type comes back as its largest
        // value, which the 32-bit limit refuses too.
        if (parts[i].empty() || *stop != '\0' || v > 0xFFFFFFFFull) return false;
        key.part[i] = uint32_t(v);
    }
    return true;
}

// Returns false both for a refused word, whose reason it prints, and for a missing output folder,
// where the usage text from main() is the only message. The handlers answer with an empty string
// to accept a value and with the reason to refuse it.
bool parse(int argc, char** argv, Options& o) {
    engine::Options table;
    table.value("--font", "FILE", "", engine::Options::into(o.font));
    table.value("--contact-sheet", "FILE", "", engine::Options::into(o.contactSheet));
    table.value("--sections", "DIR", "", engine::Options::into(o.sections));
    table.value("--key", "P0,P1,P2,P3", "", [&o](const std::string& v) -> std::string {
        if (parseKey(v, o.key)) return "";
        return "--key wants four 32-bit numbers separated by commas, not \"" + v + "\"";
    });
    const std::string refused =
        table.parse(std::vector<std::string>(argv + 1, argv + argc), [&o](const std::string& word) -> std::string {
            if (!o.out.empty()) return "only one output folder, not also " + word;
            o.out = word;
            return "";
        });
    if (!refused.empty()) {
        std::fprintf(stderr, "contentgen: %s\n", refused.c_str());
        return false;
    }
    if (o.out.empty()) return false;
    // This waits until the whole command line is read, because the default lies inside the output
    // folder: "out" gives "out/contact_sheet.png".
    if (o.contactSheet.empty()) o.contactSheet = (std::filesystem::path(o.out) / "contact_sheet.png").string();
    return true;
}

// An error in making the folder is not reported here; it shows when savePNG cannot write the file.
// A bare name such as "sheet.png" has no parent path, so no folder is made for it.
bool savePng(const std::string& path, const Canvas& c) {
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    return engine::Image::savePNG(path, c.width(), c.height(), c.rgba8());
}

}  // namespace

int main(int argc, char** argv) {
    platform::installMediaCodecs();
    Options opt;
    if (!parse(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: contentgen OUT_DIR [--font FILE] [--contact-sheet FILE] [--key P0,P1,P2,P3] [--sections DIR]\n");
        // Status 2 stands for a bad command line, 1 for a run that failed.
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    if (!art::TextArt::open(opt.font)) return 1;
    ResourceWriter out(opt.out, opt.key);

    // Music takes longest: compose the five tracks meanwhile. LAME shares a
    // few tables between encoders, so encoding takes turns.
    static std::mutex encoderTurn;
    std::vector<std::future<std::vector<uint8_t>>> music;
    // Sized before the tasks start, because each one keeps a pointer to its own element; adding
    // elements later could move them.
    std::vector<audio::TrackInfo> trackInfo(5);
    for (int t = 1; t <= 5; ++t)
        music.push_back(std::async(std::launch::async, [t, info = &trackInfo[size_t(t - 1)]] {
            audio::Buffer pcm = audio::composeTrack(t, info);
            // Taken only after composing is done, so the tracks are composed side by side and just
            // the encoding waits its turn.
            std::lock_guard<std::mutex> lock(encoderTurn);
            return audio::encodeMp3(pcm, 112);
        }));
    auto effects = std::async(std::launch::async, [] { return audio::effects(); });

    ContactSheet sheet;

    // The main sheet, loaded by the game under both of its names.
    SpriteSheet images;
    art::addPickups(images);
    art::addControls(images);
    // Copied before the first write, so both files start from the same frames.
    SpriteSheet pics = images;
    out.writeSheet("images.plist", images);
    out.writeSheet("res/pics.plist", pics);
    sheet.heading("images.plist and res/pics.plist: every frame");
    sheet.frames(images, 1.5f);

    // Index t - 1 holds the pictures of set t; the layouts further down use index 0 as their
    // backdrops.
    std::vector<Canvas> far, near, light;
    for (int t = 1; t <= 5; ++t) {
        SpriteSheet deco;
        art::addDecorations(deco, t);
        far.push_back(deco.picture("bg/bg1.png"));
        near.push_back(deco.picture("bg/bg2.png"));
        light.push_back(deco.picture("bg/light.png"));
        out.writeSheet("map_decorates/" + std::to_string(t) + ".plist", deco);
    }
    sheet.heading("map_decorates/1..5.plist: bg/bg1.png (far), bg/bg2.png (near), bg/light.png");
    sheet.backgrounds(far, near, light);

    std::vector<Rig> rigs = rigs::all();
    std::map<std::string, Canvas> icons;
    for (Rig& r : rigs) {
        out.writeText("armatures/" + r.name() + ".xml", r.xml());
        out.writeSheet("armatures/" + r.name() + ".plist", r.sheet());
        // A rig without movements is drawn with a null movement instead of its first one. The
        // tileset below takes these pictures by rig name, so it has to be made after this loop.
        icons[r.name()] = r.snapshot(r.movements().empty() ? nullptr : &r.movements()[0], 0, 44);
    }

    std::vector<art::TileNote> notes;
    Canvas tiles = art::tileset(icons, &notes);
    out.writePacked("tileset/map_1_changed.pvr.ccz", tiles);
    out.writePng("tileset/map_1.png", tiles);   // the same picture for the level editor
    sheet.heading("tileset/map_1_changed.pvr.ccz");
    sheet.tileset(tiles);

    sheet.heading("armatures: key poses (green: box, red: hit shapes, blue: the class's content size, yellow: origin)");
    for (const Rig& r : rigs) sheet.armature(r);

    // These point into rigs, which must not grow or be reordered until sheet.layouts() has used
    // them. They stay null when no rig has the name, and heroHead is then an empty canvas.
    const Rig* hero = nullptr;
    const Rig* boss = nullptr;
    for (const Rig& r : rigs) {
        if (r.name() == "hero") hero = &r;
        if (r.name() == "boss") boss = &r;
    }
    Canvas heroHead = hero ? hero->sheet().picture("hero/head.png") : Canvas();
    std::map<std::string, Canvas> css = art::cssPictures(heroHead);
    for (const auto& [path, pic] : css) out.writePng(path, pic);
    out.writePng("icon.png", art::appIcon(heroHead));   // the window's and the desktop's icon
    std::vector<Layout> layouts = allLayouts();
    for (const Layout& l : layouts) out.writeText(l.file, toJson(l));
    // Later entries win: a frame of the main sheet replaces a css picture of the same name, and
    // bg1 and bg2 are set last.
    std::map<std::string, Canvas> layoutPictures = css;
    for (const auto& [name, pic] : images.pictures()) layoutPictures[name] = pic;
    layoutPictures["bg1"] = far[0];
    layoutPictures["bg2"] = near[0];
    sheet.heading("node/*.csb: every layout as its screen shows it");
    sheet.layouts(layouts, layoutPictures, hero, boss);

    out.copyFile(opt.font, "res/fonts/Walibi0615.ttf");

    // get() waits for the effects task started near the top and passes on an exception thrown in
    // it.
    for (const auto& [name, pcm] : effects.get()) out.writeBytes("sound/" + name + ".wav", audio::wav16(pcm));
    for (int t = 1; t <= 5; ++t) {
        // Waits for this track's task. The summary at the end reads trackInfo, which the tasks
        // fill, so every track must have been collected by then.
        std::vector<uint8_t> mp3 = music[size_t(t - 1)].get();
        if (mp3.empty()) {
            std::fprintf(stderr, "contentgen: music_%d could not be encoded\n", t);
            return 1;
        }
        out.writeBytes("sound/music_" + std::to_string(t) + ".mp3", mp3);
    }

    Canvas contact = sheet.finish();
    if (!savePng(opt.contactSheet, contact)) {
        std::fprintf(stderr, "contentgen: %s: the contact sheet could not be written\n", opt.contactSheet.c_str());
        return 1;
    }
    if (!opt.sections.empty()) {
        int i = 0;
        for (const Canvas& row : sheet.rows()) {
            char name[32];
            // Counting up before use makes the first file row_001.png, and the padding keeps the
            // names in order up to 999.
            std::snprintf(name, sizeof name, "row_%03d.png", ++i);
            savePng((std::filesystem::path(opt.sections) / name).string(), row);
        }
    }
    art::TextArt::close();

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("contentgen: %zu files in %s, contact sheet %s, %.1f s\n", out.written().size(), opt.out.c_str(),
                opt.contactSheet.c_str(), seconds);
    for (int t = 1; t <= 5; ++t)
        std::printf("  music_%d: %.1f s, %s\n", t, double(trackInfo[size_t(t - 1)].seconds), trackInfo[size_t(t - 1)].style.c_str());
    // The writer's calls above are not checked one by one; its overall state is asked once here
    // and decides the exit status.
    return out.ok() ? 0 : 1;
}
