/*
 * Synthesizes the game's sounds from tones and filtered noise, with no recorded input. Small
 * builders make a glide, a line of notes, a thump or a noise burst, and one function per sound
 * layers these with mix at offsets in seconds. Filters work on a whole buffer, so a layer mixed in
 * after a filter call escapes it, and that order matters. The public function runs all the
 * builders, then brings the results to a common level and fades their ends. Noise seeds are fixed
 * numbers, so repeated calls ask for the same noise.
 */
#include "Effects.h"

#include <cmath>

namespace contentgen::audio {

namespace {

constexpr float kPi = 3.14159265f;

// Exponential glide from f0 to f1 over d seconds (held after).
std::function<float(float)> glide(float f0, float f1, float d) {
    // Equal times give equal pitch ratios: glide(1400, 700, 0.05f) passes about 990 Hz at its
    // midpoint, not 1050. f0 must not be zero, f0 and f1 need the same sign, and d must be above
    // zero.
    return [=](float t) { return f0 * std::pow(f1 / f0, std::min(t, d) / d); };
}

std::function<float(float)> constant(float v) {
    return [v](float) { return v; };
}

// Pitch is a MIDI note number, times are in seconds. The default gain lets a tune list just pitch,
// start and length.
struct Note {
    float midi;
    float start, length;
    float gain = 1.0f;
};

// A line of notes on one voice: short attack, soft decay, a release at the end.
Buffer melody(const std::vector<Note>& notes, Wave wave, float duty, float vibrato = 0) {
    // Starts empty and relies on mix to lengthen it as notes arrive. Notes may overlap or share a
    // start, which is how chords are written.
    Buffer out;
    for (const Note& n : notes) {
        float hz = midiToHz(n.midi), len = n.length;
        // Vibrato is a fraction of the pitch at 6 Hz: 0.03 swings a note 3 percent either way. The
        // release is held to 40 percent of the note, so a 0.08 s note gets 0.032 s rather than the
        // full 0.06.
        Buffer b = tone(len, [hz, vibrato](float t) { return hz * (1 + vibrato * std::sin(2 * kPi * 6 * t)); },
                        [len, g = n.gain](float t) { return g * adsr(t, len, 0.005f, 0.08f, 0.7f, std::min(0.06f, len * 0.4f)); },
                        wave, duty);
        mix(out, b, n.start);
    }
    return out;
}

// A sine drop for body and weight. The pitch slides over the full d while tau sets how fast it
// fades, so a small tau hides most of the slide.
Buffer thump(float f0, float f1, float d, float tau) {
    return tone(d, glide(f0, f1, d), [tau](float t) { return fall(t, tau); }, Wave::Sine);
}

// Noise with a quick decay, dulled by the cutoff. Layers that sound close together use different
// seeds so they do not repeat the same grain.
Buffer burst(float d, float tau, float cutoff, uint64_t seed) {
    Buffer n = noise(d, [tau](float t) { return fall(t, tau); }, seed);
    lowpass(n, cutoff);
    return n;
}

Buffer bossDeath() {
    // A long fall: a wailing tone sliding down for two seconds, with three blasts.
    Buffer out = tone(2.2f, [](float t) { return 700.0f * std::pow(40.0f / 700.0f, t / 2.2f) * (1 + 0.05f * std::sin(2 * kPi * 9 * t)); },
                      [](float t) { return 0.55f * adsr(t, 2.2f, 0.01f, 0.3f, 0.8f, 0.6f); }, Wave::Square, 0.4f);
    // The cutoff sinks from 5000 to 400 Hz along with the pitch. It runs before the blasts are
    // mixed in, so they keep their own brightness.
    lowpassSweep(out, [](float t) { return 5000.0f * std::pow(0.08f, t / 2.2f); });
    for (int i = 0; i < 3; ++i) {
        // Blasts land at 0.05, 0.6 and 1.15 s with cutoffs of 1800, 1400 and 1000 Hz, each duller
        // than the last. The final one ends at 1.85 s, inside the 2.2 s wail.
        mix(out, burst(0.7f, 0.16f, 1800.0f - 400.0f * float(i), 40 + uint64_t(i)), 0.05f + 0.55f * float(i), 0.9f);
        mix(out, thump(120, 35, 0.5f, 0.15f), 0.05f + 0.55f * float(i), 0.8f);
    }
    return out;
}

Buffer bossWin() {
    // A gloating low laugh: falling minor steps, each with a wobble.
    std::vector<Note> n;
    const float steps[] = {55, 53, 51, 50, 48, 46, 43};
    for (int i = 0; i < 7; ++i) n.push_back({steps[i], 0.16f * float(i), 0.15f, 1});
    // Starts at 7 * 0.16 = 1.12 s, right where an eighth step would fall, and lands an octave
    // below the last step.
    n.push_back({31, 1.12f, 0.5f, 1});
    Buffer out = melody(n, Wave::Square, 0.35f, 0.03f);
    lowpass(out, 2500);
    return out;
}

Buffer breakBlock() {
    // Crunch: a band of noise, a thud, and a scatter of small cracks.
    Buffer out = burst(0.35f, 0.07f, 3500, 3);
    // Cuts the lows from the noise alone. The thud sweeps 180 to 60 Hz, below this 300 Hz limit,
    // so it has to be added afterwards.
    highpass(out, 300);
    mix(out, thump(180, 60, 0.2f, 0.05f), 0, 0.9f);
    for (int i = 0; i < 6; ++i) mix(out, burst(0.03f, 0.008f, 6000, 100 + uint64_t(i)), 0.04f + 0.035f * float(i), 0.6f);
    return out;
}

Buffer bump() {
    Buffer out = thump(170, 70, 0.16f, 0.05f);
    mix(out, burst(0.05f, 0.01f, 1200, 4), 0, 0.5f);
    return out;
}

Buffer button() {
    Buffer out = tone(0.07f, glide(1400, 700, 0.05f), [](float t) { return fall(t, 0.015f); }, Wave::Sine);
    mix(out, burst(0.01f, 0.002f, 8000, 5), 0, 0.4f);
    return out;
}

Buffer coin() {
    // The bright ping: a short note and a higher one that rings.
    Buffer out = melody({{83, 0, 0.06f, 0.8f}}, Wave::Square, 0.5f);
    // Enters at 0.06 s, exactly when the first note ends, and is five semitones higher.
    mix(out, tone(0.45f, constant(midiToHz(88)), [](float t) { return 0.8f * fall(t, 0.12f); }, Wave::Square, 0.5f), 0.06f);
    return out;
}

Buffer fireball() {
    Buffer out = tone(0.22f, glide(900, 180, 0.2f), [](float t) { return 0.6f * fall(t, 0.08f); }, Wave::Square, 0.3f);
    // The half sine swells from silence to its peak at 0.125 s and back, so the rush of air has no
    // hard start. The min keeps the angle from passing pi.
    Buffer whoosh = noise(0.25f, [](float t) { return std::sin(kPi * std::min(1.0f, t / 0.25f)) * 0.8f; }, 6);
    lowpassSweep(whoosh, [](float t) { return 6000.0f * std::pow(0.1f, t / 0.25f); });
    mix(out, whoosh, 0, 0.7f);
    return out;
}

Buffer gainLife() {
    std::vector<Note> n;
    const float up[] = {72, 76, 79, 84, 88, 91, 96};
    // Notes start every 0.07 s but last 0.08, so neighbours overlap slightly and the run sounds
    // joined. The last is held for 0.3 s.
    for (int i = 0; i < 7; ++i) n.push_back({up[i], 0.07f * float(i), i == 6 ? 0.3f : 0.08f, 0.8f});
    return melody(n, Wave::Square, 0.25f);
}

Buffer gainPowerup() {
    // The rise reaches 1500 Hz at 0.5 s and is not clamped, so it climbs on to about 1760 Hz
    // during the release.
    Buffer out = tone(0.55f, [](float t) { return 300.0f * std::pow(5.0f, t / 0.5f) * (1 + 0.06f * std::sin(2 * kPi * 18 * t)); },
                      [](float t) { return 0.6f * adsr(t, 0.55f, 0.01f, 0.1f, 0.8f, 0.15f); }, Wave::Square, 0.5f);
    for (int i = 0; i < 4; ++i)
        mix(out, tone(0.12f, constant(midiToHz(96 + float(i) * 2)), [](float t) { return 0.3f * fall(t, 0.04f); }, Wave::Sine),
            0.2f + 0.08f * float(i));
    return out;
}

Buffer gameOver() {
    std::vector<Note> n = {{67, 0, 0.3f}, {66, 0.3f, 0.3f}, {65, 0.6f, 0.3f}, {64, 0.9f, 0.6f},
                           {60, 1.5f, 0.25f}, {59, 1.75f, 0.25f}, {55, 2.0f, 0.8f}};
    Buffer out = melody(n, Wave::Triangle, 0.5f, 0.01f);
    // The bass changes at 0.9 and 1.5 s, where the tune reaches its own long notes, and both end
    // at 2.8 s.
    mix(out, melody({{43, 0, 0.9f, 0.7f}, {40, 0.9f, 0.6f, 0.7f}, {36, 1.5f, 1.3f, 0.7f}}, Wave::Square, 0.5f), 0, 0.35f);
    return out;
}

Buffer gameWin() {
    std::vector<Note> n = {{72, 0, 0.15f}, {72, 0.15f, 0.15f}, {72, 0.3f, 0.15f}, {72, 0.45f, 0.45f},
                           {68, 0.9f, 0.45f}, {70, 1.35f, 0.45f}, {72, 1.8f, 0.2f}, {70, 2.0f, 0.15f}, {72, 2.15f, 0.7f}};
    Buffer out = melody(n, Wave::Square, 0.3f);
    mix(out, melody({{48, 0, 0.9f, 0.6f}, {44, 0.9f, 0.45f, 0.6f}, {46, 1.35f, 0.45f, 0.6f}, {48, 1.8f, 1.05f, 0.6f}},
                    Wave::Triangle, 0.5f), 0);
    // These two notes join the tune's last one to make a major chord. Their gain of 0.5 is halved
    // again by the mix, keeping them under the lead.
    mix(out, melody({{76, 2.15f, 0.7f, 0.5f}, {79, 2.15f, 0.7f, 0.5f}}, Wave::Square, 0.5f), 0, 0.5f);
    return out;
}

Buffer hit() {
    Buffer out = thump(320, 90, 0.18f, 0.05f);
    mix(out, burst(0.12f, 0.03f, 4000, 7), 0, 0.8f);
    return out;
}

Buffer hurry() {
    // An alarm: two tones alternating, four times.
    std::vector<Note> n;
    for (int i = 0; i < 8; ++i) n.push_back({i % 2 ? 81.0f : 88.0f, 0.1f * float(i), 0.09f, 0.8f});
    return melody(n, Wave::Square, 0.5f);
}

Buffer hurt() {
    // The 30 Hz wobble is fast enough to be heard as roughness rather than vibrato, over a fall
    // from 520 to 208 Hz at 0.3 s.
    return tone(0.32f, [](float t) { return 520.0f * std::pow(0.4f, t / 0.3f) * (1 + 0.08f * std::sin(2 * kPi * 30 * t)); },
                [](float t) { return 0.7f * adsr(t, 0.32f, 0.005f, 0.05f, 0.8f, 0.1f); }, Wave::Square, 0.5f);
}

Buffer jumpSmall() {
    return tone(0.17f, glide(280, 760, 0.15f), [](float t) { return 0.7f * adsr(t, 0.17f, 0.005f, 0.05f, 0.8f, 0.06f); },
                Wave::Square, 0.25f);
}

Buffer kick() {
    Buffer out = thump(220, 55, 0.14f, 0.04f);
    mix(out, burst(0.04f, 0.008f, 5000, 8), 0, 0.6f);
    return out;
}

Buffer levelComplete() {
    std::vector<Note> n = {{67, 0, 0.12f}, {72, 0.12f, 0.12f}, {76, 0.24f, 0.12f}, {79, 0.36f, 0.12f},
                           {84, 0.48f, 0.12f}, {88, 0.6f, 0.36f}, {84, 0.96f, 0.12f}, {88, 1.08f, 0.6f}};
    Buffer out = melody(n, Wave::Square, 0.5f);
    // The last bass note rings until 1.76 s, 0.08 s past the tune.
    mix(out, melody({{48, 0, 0.6f, 0.6f}, {52, 0.6f, 0.36f, 0.6f}, {55, 0.96f, 0.8f, 0.6f}}, Wave::Triangle, 0.5f), 0);
    return out;
}

Buffer pauseTone(bool on) {
    // The same two pitches in opposite order: falling when the pause begins, rising when it ends.
    return on ? melody({{81, 0, 0.09f, 0.7f}, {76, 0.1f, 0.12f, 0.7f}}, Wave::Square, 0.5f)
              : melody({{76, 0, 0.09f, 0.7f}, {81, 0.1f, 0.12f, 0.7f}}, Wave::Square, 0.5f);
}

Buffer playerDies() {
    std::vector<Note> n = {{71, 0, 0.12f}, {77, 0.14f, 0.12f}, {77, 0.3f, 0.12f}, {77, 0.44f, 0.14f},
                           {76, 0.6f, 0.14f}, {74, 0.76f, 0.14f}, {72, 0.92f, 0.2f}};
    Buffer out = melody(n, Wave::Square, 0.5f);
    // The slide begins at 1.1 s, 0.02 s before the last note ends, so no gap opens between them.
    mix(out, tone(0.5f, glide(500, 90, 0.45f), [](float t) { return 0.5f * fall(t, 0.2f); }, Wave::Triangle), 1.1f);
    return out;
}

Buffer powerupAppears() {
    std::vector<Note> n;
    // Climbs in steps of three semitones from 60 to 87. The tenth note starts at 0.45 s, the
    // moment the sparkle enters.
    for (int i = 0; i < 10; ++i) n.push_back({60.0f + 3.0f * float(i), 0.05f * float(i), 0.07f, 0.6f});
    Buffer out = melody(n, Wave::Square, 0.5f);
    Buffer sparkle = tone(0.3f, constant(midiToHz(100)), [](float t) { return 0.3f * fall(t, 0.1f) * (0.5f + 0.5f * std::sin(2 * kPi * 25 * t)); },
                          Wave::Sine);
    mix(out, sparkle, 0.45f);
    return out;
}

Buffer reachGate() {
    std::vector<Note> n = {{72, 0, 0.1f}, {76, 0.1f, 0.1f}, {79, 0.2f, 0.1f}, {84, 0.3f, 0.55f}};
    Buffer out = melody(n, Wave::Square, 0.4f);
    // The chord starts with the last tune note but rings to 1.2 s, while the tune stops at 0.85.
    for (float m : {84.0f, 88.0f, 91.0f})
        mix(out, tone(0.9f, constant(midiToHz(m)), [](float t) { return 0.3f * fall(t, 0.35f); }, Wave::Sine), 0.3f);
    return out;
}

Buffer savePoint() {
    Buffer out;
    for (auto [m, at] : {std::pair<float, float>{79, 0.0f}, {86, 0.18f}}) {
        float hz = midiToHz(m);
        Buffer bell = tone(0.6f, constant(hz), [](float t) { return fall(t, 0.2f); }, Wave::Sine);
        // The overtone at 2.76 times the pitch is not a whole multiple, which gives the metallic
        // bell colour. It dies faster than the base tone, as the strike of a bell does.
        mix(bell, tone(0.6f, constant(hz * 2.76f), [](float t) { return 0.3f * fall(t, 0.08f); }, Wave::Sine), 0);
        mix(out, bell, at, 0.7f);
    }
    return out;
}

Buffer stepOn() {
    // A squash: a short falling boing and a wet bit of noise.
    Buffer out = tone(0.16f, glide(420, 140, 0.14f), [](float t) { return 0.8f * fall(t, 0.05f); }, Wave::Triangle);
    mix(out, burst(0.06f, 0.015f, 2500, 9), 0, 0.5f);
    return out;
}

}  // namespace

std::vector<std::pair<std::string, Buffer>> effects() {
    std::vector<std::pair<std::string, Buffer>> out = {
        {"Boss Death", bossDeath()},      {"Boss Win", bossWin()},
        {"Break Block", breakBlock()},    {"Bump", bump()},
        {"Button", button()},             {"Coin", coin()},
        {"Fireball", fireball()},         {"Gain Life", gainLife()},
        {"Gain Powerup", gainPowerup()},  {"Game Over", gameOver()},
        {"Game Win", gameWin()},          {"Hit", hit()},
        {"Hurry", hurry()},               {"Hurt", hurt()},
        {"Jump Small", jumpSmall()},      {"Kick", kick()},
        {"Level Complete", levelComplete()}, {"Pause Off", pauseTone(false)},
        {"Pause On", pauseTone(true)},    {"Player Dies", playerDies()},
        {"Powerup Appears", powerupAppears()}, {"Reach Gate", reachGate()},
        {"Save Point", savePoint()},      {"Step On", stepOn()},
    };
    for (auto& [name, b] : out) {
        // Gains inside a builder therefore set balance between its layers, not final loudness. The
        // fade of 2 ms in and 10 ms out comes last, to avoid clicks where a sound is cut off.
        normalize(b, 0.8f);
        fadeEdges(b, 0.002f, 0.01f);
    }
    return out;
}

}  // namespace contentgen::audio
