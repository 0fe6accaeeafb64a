/*
 * Composes one looping track as samples. The theme picks a Style, a seeded generator writes four
 * melody phrases as Events counted in beats, and these are rendered next to bass, accompaniment
 * and drums worked out bar by bar from the same chord progression. The four parts sit in separate
 * buffers of equal length, are levelled one by one, then mixed with fixed gains. The phrases share
 * one Random and one running pitch, so their order decides the tune. A separate counter seeds the
 * noisy and plucked sounds.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Random.h"

namespace contentgen::audio {

namespace {

constexpr float kPi = 3.14159265f;

enum class Lead { Pulse, Pluck, Bell, Glass, Brass };
enum class Accomp { Arp, Drone, Waltz, Pad, March };
enum class Drums { Pop, Doumbek, Sleigh, Soft, Snare };

// The code relies on the shape of these rows: seven scale notes, because an octave is counted as 7
// degrees, four chords in each progression, and `bars` a multiple of four, because sections are
// four-bar blocks. The melody range must be wider than an octave, or folding a note into it could
// overshoot the other end.
struct Style {
    const char* name;
    int key;                  // MIDI note of the tonic
    std::vector<int> scale;   // semitones above the tonic
    int bpm, beats, bars;
    std::vector<int> progA, progB;   // scale degree of each bar's chord, four bars each
    Lead lead;
    Accomp accomp;
    Drums drums;
    int leadLow, leadHigh;    // MIDI range of the melody
    float busyness;           // how often a beat splits into shorter notes
    uint64_t seed;
};

// Themes outside 1 to 5 are clamped, so 0 gives the first row and 9 the last. The table is static,
// so the returned reference stays valid.
const Style& style(int theme) {
    static const Style styles[5] = {
        {"bouncy major romp, pulse lead over arpeggios", 60, {0, 2, 4, 5, 7, 9, 11}, 132, 4, 32, {0, 4, 5, 3}, {3, 4, 0, 5},
         Lead::Pulse, Accomp::Arp, Drums::Pop, 67, 86, 0.55f, 101},
        {"plucked strings in a Phrygian-dominant scale over a drone", 62, {0, 1, 4, 5, 7, 8, 10}, 108, 4, 28, {0, 0, 6, 1},
         {5, 6, 1, 0}, Lead::Pluck, Accomp::Drone, Drums::Doumbek, 62, 81, 0.6f, 202},
        {"bell waltz in three-four with sleigh bells", 55, {0, 2, 4, 5, 7, 9, 11}, 100, 3, 40, {0, 5, 3, 4}, {3, 0, 1, 4},
         Lead::Bell, Accomp::Waltz, Drums::Sleigh, 67, 88, 0.35f, 303},
        {"slow minor echoes over a dark pad, drops of water", 57, {0, 2, 3, 5, 7, 8, 10}, 80, 4, 20, {0, 5, 3, 4}, {0, 6, 5, 4},
         Lead::Glass, Accomp::Pad, Drums::Soft, 64, 84, 0.25f, 404},
        {"minor march: brass over octave bass and snare rolls", 52, {0, 2, 3, 5, 7, 8, 11}, 140, 4, 32, {0, 5, 3, 4},
         {5, 3, 6, 4}, Lead::Brass, Accomp::March, Drums::Snare, 64, 83, 0.45f, 505},
    };
    return styles[std::clamp(theme, 1, 5) - 1];
}

// `beat` counts from the start of the phrase, not of the track; composeTrack adds the block's
// first beat when it places the note.
struct Event {
    float beat, length;   // in beats
    int midi;
    float velocity;
};

// Degrees may be negative or run past the scale. The octave is rounded down, not towards zero, so
// the index stays within the scale: in C major, degree -1 gives octave -1 and index 6, which is 60
// - 12 + 11 = 59, the B below the tonic.
int degreeToMidi(const Style& s, int degree, int octave) {
    int n = int(s.scale.size());
    int oct = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    int idx = degree - oct * n;
    return s.key + 12 * (octave + oct) + s.scale[size_t(idx)];
}

// Nearest note of the scale at or above a MIDI note, as a scale degree from the tonic.
int degreeOf(const Style& s, int midi) {
    // The search covers three octaves below the tonic to five above and measures distance both
    // ways. The strict comparison keeps the lower of two equally near notes: with tonic 60 in
    // major, 61 lies one from both 60 and 62 and gives degree 0.
    int best = 0, bestDist = 1000;
    for (int d = -21; d <= 35; ++d) {
        int m = degreeToMidi(s, d, 0);
        if (std::abs(m - midi) < bestDist) {
            bestDist = std::abs(m - midi);
            best = d;
        }
    }
    return best;
}

// Every other degree from the root makes a triad. Values may pass the octave, as in 4, 6, 8, and
// degreeToMidi carries them over.
std::vector<int> chordTones(int root) { return {root, root + 2, root + 4}; }

// One four-bar phrase of melody over a progression; `ending` closes on the tonic.
std::vector<Event> phrase(const Style& s, const std::vector<int>& prog, Random& rng, bool ending, int& last) {
    // `last` is the MIDI note the line stands on. It is read and updated here, so the next phrase
    // goes on from where this one stops.
    std::vector<Event> out;
    for (int bar = 0; bar < 4; ++bar) {
        int root = prog[size_t(bar)];
        float barStart = float(bar * s.beats);
        int beat = 0;
        while (beat < s.beats) {
            // The closing note starts at the first free beat among the last two of bar four and
            // fills what is left: in three-four it lasts two beats from beat 1, or one from beat
            // 2.
            bool lastBeat = bar == 3 && beat >= s.beats - 2;
            if (ending && lastBeat) {
                int target = degreeOf(s, last);
                // C++ remainders can be negative, hence the second `+ 7` and `% 7`: degree 9 drops
                // to 7, and degree -3 drops to -7.
                target = target - ((target % 7) + 7) % 7;   // the tonic nearest below
                out.push_back({barStart + float(beat), float(s.beats - beat), degreeToMidi(s, target, 0), 0.9f});
                last = degreeToMidi(s, target, 0);
                break;
            }
            float r = rng.unit();
            std::vector<float> cell;
            // The tests form a ladder, so their order matters. With busyness 0.55, r below 0.275
            // gives two halves, below 0.385 the dotted pair, below 0.44 the three-note cell. A
            // dotted pair that does not fit in the bar falls through to the three-note cell, and a
            // two-beat note that does not fit becomes a single beat. Each cell fills one or two
            // whole beats.
            if (r < s.busyness * 0.5f) cell = {0.5f, 0.5f};
            else if (r < s.busyness * 0.7f && beat + 2 <= s.beats) cell = {1.5f, 0.5f};
            else if (r < s.busyness * 0.8f) cell = {0.5f, 0.25f, 0.25f};
            else if (r > 0.93f) cell = {-1.0f};   // a rest of one beat
            else if (r > 0.8f && beat + 2 <= s.beats) cell = {2.0f};
            else cell = {1.0f};
            float at = float(beat);
            for (float len : cell) {
                // A negative length marks a rest: time moves on, while the pitch the line stands
                // on is kept.
                if (len < 0) {
                    at += 1;
                    continue;
                }
                int cur = degreeOf(s, last);
                int next;
                // Only a note on the first beat of a bar is tied to the chord. If the bar opens
                // with a rest, its later notes just step along the scale.
                if (at == 0) {
                    // Strong beat: the chord tone nearest to where the line is.
                    int bestD = cur, bestDist = 1000;
                    // Chord tones are tried from low to high over six octaves, so a tie goes to
                    // the lower one: from degree 3 over the chord 0, 2, 4 the line moves to 2.
                    for (int oct = -2; oct <= 3; ++oct)
                        for (int t : chordTones(root)) {
                            int d = t + 7 * oct;
                            if (std::abs(d - cur) < bestDist) {
                                bestDist = std::abs(d - cur);
                                bestD = d;
                            }
                        }
                    next = bestD;
                } else {
                    // A step of zero is turned into one up or down, so away from the first beat
                    // the line does not aim at the note it stands on.
                    int step = rng.below(5) - 2;
                    if (step == 0) step = rng.unit() < 0.5f ? 1 : -1;
                    next = cur + step;
                }
                // Notes outside the range are folded by seven degrees, a whole octave, which keeps
                // them the same note of the scale. With a top of 86, MIDI 88 becomes 76.
                int midi = degreeToMidi(s, next, 0);
                while (midi > s.leadHigh) midi = degreeToMidi(s, next -= 7, 0);
                while (midi < s.leadLow) midi = degreeToMidi(s, next += 7, 0);
                out.push_back({barStart + at, len, midi, 0.75f + 0.25f * float(at == 0)});
                last = midi;
                at += len;
            }
            // Taking off a tiny amount keeps a sum that lands a hair above a whole beat from being
            // rounded up to the next one.
            beat = int(std::ceil(at - 1e-4f));
        }
    }
    return out;
}

// Each voice returns more sound than `sec`, from 0.08 s extra for Pulse to 1.2 s for Bell, so its
// tail rings under the following notes. Only Pluck uses the seed.
Buffer leadNote(Lead lead, float hz, float sec, float vel, uint64_t seed) {
    switch (lead) {
        case Lead::Pulse: {
            // The vibrato waits 0.15 s, so short notes stay nearly straight and long ones begin to
            // waver.
            Buffer b = tone(sec + 0.08f, [hz](float t) { return hz * (1 + (t > 0.15f ? 0.006f * std::sin(2 * kPi * 5.5f * t) : 0)); },
                            [sec, vel](float t) { return vel * adsr(t, sec + 0.08f, 0.008f, 0.12f, 0.55f, 0.1f); }, Wave::Square, 0.25f);
            lowpass(b, 4500);
            return b;
        }
        case Lead::Pluck: {
            Buffer b = pluck(sec + 0.6f, hz, 0.996f, seed);
            for (size_t i = 0; i < b.size(); ++i) b[i] *= vel * fall(float(i) / float(kRate), 0.5f);
            lowpass(b, 5000);
            return b;
        }
        case Lead::Bell: {
            float len = sec + 1.2f;
            Buffer b = tone(len, [hz](float) { return hz; }, [vel](float t) { return vel * fall(t, 0.55f); }, Wave::Sine);
            mix(b, tone(len, [hz](float) { return hz * 2.0f; }, [vel](float t) { return 0.35f * vel * fall(t, 0.25f); }, Wave::Sine), 0);
            // 3.01 instead of 3 puts this partial slightly out of tune with the others, which
            // gives the metallic colour of a bell.
            mix(b, tone(len, [hz](float) { return hz * 3.01f; }, [vel](float t) { return 0.18f * vel * fall(t, 0.09f); }, Wave::Sine), 0);
            return b;
        }
        case Lead::Glass: {
            float len = sec + 1.0f;
            // adsr is told the note lasts 10 s, far longer than the buffer, so its release is not
            // reached and `fall` alone shapes the ending.
            Buffer b = tone(len, [hz](float) { return hz; }, [vel](float t) { return vel * adsr(t, 10, 0.01f, 0.3f, 0.4f, 0) * fall(t, 0.7f); },
                            Wave::Triangle);
            mix(b, tone(len, [hz](float) { return hz * 2; }, [vel](float t) { return 0.25f * vel * fall(t, 0.3f); }, Wave::Sine), 0);
            return b;
        }
        case Lead::Brass: {
            float len = sec + 0.1f;
            Buffer b = tone(len, [hz](float t) { return hz * (1 + 0.004f * std::sin(2 * kPi * 5 * t)); },
                            [len, vel](float t) { return vel * adsr(t, len, 0.035f, 0.15f, 0.75f, 0.08f); }, Wave::Saw);
            // A second saw 0.4 percent sharp beats slowly against the first and thickens the tone.
            mix(b, tone(len, [hz](float) { return hz * 1.004f; }, [len, vel](float t) { return 0.6f * vel * adsr(t, len, 0.035f, 0.15f, 0.75f, 0.08f); },
                        Wave::Saw), 0);
            // The cutoff starts at 700, opens within 0.06 s to at most 3300, and sinks towards
            // 2520 as `fall` dies away: 700 + 2600 * 0.7.
            lowpassSweep(b, [](float t) { return 700.0f + 2600.0f * std::min(1.0f, t / 0.06f) * (0.7f + 0.3f * fall(t, 0.3f)); });
            return b;
        }
    }
    return {};
}

Buffer bassNote(const Style& s, float hz, float sec) {
    if (s.accomp == Accomp::March) {
        Buffer b = tone(sec, [hz](float) { return hz; }, [sec](float t) { return adsr(t, sec, 0.005f, 0.1f, 0.6f, 0.05f); }, Wave::Square, 0.5f);
        lowpass(b, 900);
        return b;
    }
    Wave w = s.accomp == Accomp::Pad ? Wave::Sine : Wave::Triangle;
    return tone(sec, [hz](float) { return hz; }, [sec](float t) { return adsr(t, sec, 0.006f, 0.12f, 0.75f, 0.06f); }, w);
}

Buffer padChord(const std::vector<float>& hz, float sec) {
    float len = sec + 0.4f;
    Buffer out(samples(len), 0.0f);
    // Each chord note is played by two saws 0.3 percent below and above pitch. For 220 Hz that is
    // 219.34 and 220.66, a slow beat of about 1.3 Hz.
    for (float f : hz)
        for (float det : {0.997f, 1.003f}) {
            Buffer b = tone(len, [f, det](float) { return f * det; }, [sec](float t) { return 0.3f * adsr(t, sec + 0.4f, 0.3f, 0.2f, 0.8f, 0.4f); },
                            Wave::Saw);
            mix(out, b, 0);
        }
    lowpass(out, 1100);
    return out;
}

// Kinds 0, 3 and the default are pure tones and ignore the seed, which is why the kick is called
// with 0. The others contain noise, and callers pass a new seed for each hit so that repeats
// differ a little.
Buffer drum(int kind, uint64_t seed) {
    switch (kind) {
        case 0: {   // kick
            return tone(0.28f, [](float t) { return 45.0f + 110.0f * fall(t, 0.03f); }, [](float t) { return fall(t, 0.09f); }, Wave::Sine);
        }
        case 1: {   // snare
            Buffer n = noise(0.2f, [](float t) { return 0.7f * fall(t, 0.05f); }, seed);
            highpass(n, 900);
            lowpass(n, 7000);
            mix(n, tone(0.12f, [](float) { return 190.0f; }, [](float t) { return 0.5f * fall(t, 0.03f); }, Wave::Triangle), 0);
            return n;
        }
        case 2: {   // hat
            Buffer n = noise(0.05f, [](float t) { return 0.45f * fall(t, 0.012f); }, seed);
            highpass(n, 7000);
            return n;
        }
        case 3: {   // low drum
            return tone(0.3f, [](float t) { return 85.0f + 50.0f * fall(t, 0.04f); }, [](float t) { return fall(t, 0.12f); }, Wave::Sine);
        }
        case 4: {   // high tap
            Buffer n = noise(0.08f, [](float t) { return 0.5f * fall(t, 0.015f); }, seed);
            highpass(n, 2500);
            mix(n, tone(0.08f, [](float) { return 680.0f; }, [](float t) { return 0.5f * fall(t, 0.02f); }, Wave::Sine), 0);
            return n;
        }
        case 5: {   // jingle
            // The sine swings the level between 0.2 and 1.0 sixty times a second, which breaks the
            // noise into a rattle.
            Buffer n = noise(0.12f, [](float t) { return 0.4f * fall(t, 0.04f) * (0.6f + 0.4f * std::sin(2 * kPi * 60 * t)); }, seed);
            highpass(n, 6000);
            return n;
        }
        default: {   // drop of water
            return tone(0.18f, [](float t) { return 900.0f + 1400.0f * std::min(1.0f, t / 0.05f); },
                        [](float t) { return 0.35f * fall(t, 0.05f); }, Wave::Sine);
        }
    }
}

}  // namespace

// `info` may be null. The same theme gives the same track each time, because both the Random and
// the sound seeds start from the style's seed.
Buffer composeTrack(int theme, TrackInfo* info) {
    const Style& s = style(theme);
    const float beatSec = 60.0f / float(s.bpm);
    const int totalBeats = s.beats * s.bars;
    // All buffers share this length, a whole number of bars: theme 3 has 3 * 40 = 120 beats of 0.6
    // s, so 72 s.
    const size_t length = samples(float(totalBeats) * beatSec);
    // Positions are rounded from the absolute beat rather than added up, so rounding errors do not
    // build up over the track.
    auto at = [&](float beat) { return size_t(std::lround(beat * beatSec * float(kRate))); };
    Random rng(s.seed);

    // Sections: an intro without melody, then phrases A A' B B' A A' ...
    std::vector<std::vector<int>> barChord;
    std::vector<char> barSection;
    for (int b = 0; b < s.bars; ++b) {
        int block = b / 4;
        // After the intro block, pairs of blocks alternate between the two progressions: 32 bars
        // give I A A B B A A B, and 20 bars give I A A B B. The intro uses the chords of A.
        bool useB = block >= 1 && ((block - 1) / 2) % 2 == 1;
        barChord.push_back((useB ? s.progB : s.progA));
        barSection.push_back(block == 0 ? 'I' : useB ? 'B' : 'A');
    }
    // The melody starts from the middle of its range, for example 76 for 67 to 86.
    int last = (s.leadLow + s.leadHigh) / 2;
    // Swapping these calls changes the tune, since each one draws from `rng` and starts at the
    // pitch the previous one left. The second phrase of each pair closes on the tonic.
    std::vector<Event> a1 = phrase(s, s.progA, rng, false, last);
    std::vector<Event> a2 = phrase(s, s.progA, rng, true, last);
    std::vector<Event> b1 = phrase(s, s.progB, rng, false, last);
    std::vector<Event> b2 = phrase(s, s.progB, rng, true, last);

    Buffer lead(length, 0.0f), bass(length, 0.0f), acc(length, 0.0f), drums(length, 0.0f);
    // The factor keeps the themes' seed runs apart: theme 1 counts up from 101000, theme 2 from
    // 202000.
    uint64_t seed = s.seed * 1000;
    for (int block = 1; block * 4 < s.bars; ++block) {
        // Blocks 1 to 4 play a1, a2, b1, b2, then the cycle repeats with the same notes.
        bool useB = ((block - 1) / 2) % 2 == 1, second = (block - 1) % 2 == 1;
        const auto& ph = useB ? (second ? b2 : b1) : (second ? a2 : a1);
        float base = float(block * 4 * s.beats);
        for (const Event& e : ph) {
            float hz = midiToHz(float(e.midi));
            // A note is held for 92 percent of its written length, which separates it from the
            // next; its tail still overlaps.
            mixCircular(lead, leadNote(s.lead, hz, e.length * beatSec * 0.92f, e.velocity, ++seed), at(base + e.beat));
        }
    }

    for (int b = 0; b < s.bars; ++b) {
        // Each bar stores its whole four-chord progression, so the chord is picked by the bar's
        // place in the block.
        int root = barChord[size_t(b)][size_t(b % 4)];
        float bar = float(b * s.beats);
        // The bass sits two octaves below the key and the chord one octave below, leaving the
        // space above to the melody.
        int rootMidi = degreeToMidi(s, root, -2);
        std::vector<int> chord = {degreeToMidi(s, root, -1), degreeToMidi(s, root + 2, -1), degreeToMidi(s, root + 4, -1)};
        switch (s.accomp) {
            case Accomp::Arp:
                for (int e = 0; e < s.beats * 2; ++e)
                    mixCircular(bass, bassNote(s, midiToHz(float(rootMidi + (e % 2 ? 12 : 0))), beatSec * 0.45f), at(bar + 0.5f * float(e)));
                for (int e = 0; e < s.beats * 4; ++e) {
                    // Three chord notes, then the same three an octave higher, make a cycle of six
                    // sixteenths. It runs across the beat of four and starts afresh with each bar.
                    int n = chord[size_t(e % 3)] + 12 * ((e / 3) % 2);
                    float hz = midiToHz(float(n + 12));
                    Buffer bl = tone(beatSec * 0.22f, [hz](float) { return hz; }, [](float t) { return 0.5f * fall(t, 0.05f); }, Wave::Square, 0.125f);
                    mixCircular(acc, bl, at(bar + 0.25f * float(e)));
                }
                break;
            case Accomp::Drone:
                // One drone note lasts two bars, so it is started on even bars only. It holds the
                // tonic and, at key - 17, the fifth above it, whatever the chord is.
                if (b % 2 == 0) {
                    mixCircular(bass, bassNote(s, midiToHz(float(s.key - 24)), beatSec * float(s.beats) * 2), at(bar));
                    mixCircular(bass, bassNote(s, midiToHz(float(s.key - 17)), beatSec * float(s.beats) * 2), at(bar), 0.6f);
                }
                for (int e = 0; e < s.beats; ++e)
                    if (e != 1)
                        mixCircular(acc, leadNote(Lead::Pluck, midiToHz(float(chord[size_t(e % 3)])), beatSec * 0.5f, 0.5f, ++seed), at(bar + float(e) + 0.5f));
                break;
            case Accomp::Waltz:
                mixCircular(bass, bassNote(s, midiToHz(float(rootMidi)), beatSec * 0.9f), at(bar));
                // The bass takes beat 0 and the chords beats 1 and 2, the usual waltz pattern.
                for (int e = 1; e < 3; ++e) {
                    std::vector<float> hz;
                    for (int n : chord) hz.push_back(midiToHz(float(n + 12)));
                    Buffer c = padChord(hz, beatSec * 0.5f);
                    mixCircular(acc, c, at(bar + float(e)), 0.7f);
                }
                break;
            case Accomp::Pad: {
                std::vector<float> hz;
                for (int n : chord) hz.push_back(midiToHz(float(n)));
                mixCircular(acc, padChord(hz, beatSec * float(s.beats)), at(bar));
                mixCircular(bass, bassNote(s, midiToHz(float(rootMidi)), beatSec * 1.8f), at(bar));
                // This note starts at beat 2.5 and lasts 1.8, so it runs 0.3 beats into the next
                // bar; in the last bar that part wraps to the start of the loop.
                mixCircular(bass, bassNote(s, midiToHz(float(rootMidi)), beatSec * 1.8f), at(bar + 2.5f), 0.6f);
                break;
            }
            case Accomp::March:
                for (int e = 0; e < s.beats * 2; ++e)
                    mixCircular(bass, bassNote(s, midiToHz(float(rootMidi + (e % 2 ? 12 : 0))), beatSec * 0.45f), at(bar + 0.5f * float(e)));
                // The added beat puts the chords on beats 1 and 3, between the heavy ones.
                for (int e = 0; e < s.beats; e += 2) {
                    std::vector<float> hz;
                    for (int n : chord) hz.push_back(midiToHz(float(n + 12)));
                    mixCircular(acc, padChord(hz, beatSec * 0.4f), at(bar + float(e) + 1), 0.6f);
                }
                break;
        }

        // In the first four bars every kit except Soft leaves something out, so the drums grow
        // fuller when the melody enters.
        bool intro = barSection[size_t(b)] == 'I';
        switch (s.drums) {
            case Drums::Pop:
                for (int e = 0; e < s.beats; ++e) {
                    if (e % 2 == 0) mixCircular(drums, drum(0, 0), at(bar + float(e)));
                    else if (!intro) mixCircular(drums, drum(1, ++seed), at(bar + float(e)), 0.8f);
                    mixCircular(drums, drum(2, ++seed), at(bar + float(e)), 0.5f);
                    mixCircular(drums, drum(2, ++seed), at(bar + float(e) + 0.5f), 0.35f);
                }
                break;
            case Drums::Doumbek: {
                const float pattern[] = {0, 1.5f, 2, 3, 3.5f};
                // The low drum falls on 0 and 2, the tap on 1.5, 3 and 3.5. Comparing floats
                // exactly works here because the values are the literals above.
                for (float p : pattern) mixCircular(drums, drum(p == 0 || p == 2 ? 3 : 4, ++seed), at(bar + p), p == 0 ? 1.0f : 0.6f);
                for (int e = 0; e < 8 && !intro; ++e) mixCircular(drums, drum(2, ++seed), at(bar + 0.5f * float(e) + 0.25f), 0.25f);
                break;
            }
            case Drums::Sleigh:
                for (int e = 0; e < s.beats; ++e) mixCircular(drums, drum(5, ++seed), at(bar + float(e)), e == 0 ? 0.7f : 0.45f);
                if (!intro) mixCircular(drums, drum(0, 0), at(bar), 0.5f);
                break;
            case Drums::Soft:
                mixCircular(drums, drum(0, 0), at(bar), 0.6f);
                if (b % 2 == 1) mixCircular(drums, drum(0, 0), at(bar + 2.5f), 0.35f);
                // The second draw happens only if the first succeeds, so the number of draws
                // varies. They come after the phrases and cannot alter the melody.
                if (rng.unit() < 0.6f) mixCircular(drums, drum(6, ++seed), at(bar + float(rng.below(8)) * 0.5f), 0.7f);
                break;
            case Drums::Snare:
                for (int e = 0; e < s.beats; ++e) {
                    mixCircular(drums, drum(0, 0), at(bar + float(e)), e % 2 == 0 ? 0.9f : 0.5f);
                    if (!intro) {
                        mixCircular(drums, drum(1, ++seed), at(bar + float(e) + 0.5f), 0.45f);
                        // The last beat of each four-bar block gets a roll of four sixteenths that
                        // leads into the next block.
                        if (e == s.beats - 1 && b % 4 == 3)
                            for (int r = 0; r < 4; ++r) mixCircular(drums, drum(1, ++seed), at(bar + float(e) + 0.25f * float(r)), 0.5f);
                    }
                }
                break;
        }
    }

    // The echo goes in before levelling, so its peaks count. For theme 4 the delay is 0.75 * 0.75
    // s = 0.5625 s.
    if (s.lead == Lead::Pluck || s.lead == Lead::Glass) echo(lead, beatSec * 0.75f, 0.4f, 0.45f, true);
    if (s.lead == Lead::Bell) echo(lead, beatSec, 0.25f, 0.3f, true);
    // Once each part has the same peak, the gains below set the balance, however many notes
    // overlap in a part.
    normalize(lead, 1);
    normalize(bass, 1);
    normalize(acc, 1);
    normalize(drums, 1);
    Buffer out(length, 0.0f);
    const float gLead = 0.5f, gBass = 0.42f, gAcc = s.accomp == Accomp::Pad ? 0.4f : 0.26f, gDrums = 0.38f;
    for (size_t i = 0; i < length; ++i) out[i] = gLead * lead[i] + gBass * bass[i] + gAcc * acc[i] + gDrums * drums[i];
    // The gains add up to more than 1 (0.5 + 0.42 + 0.26 + 0.38 = 1.56), so peaks of the sum could
    // clip; this brings the mix to 0.85.
    normalize(out, 0.85f);
    // A breath at the seam: whatever a decoder puts around the loop point, it cannot click.
    fadeEdges(out, 0.012f, 0.012f);
    if (info) *info = {s.name, float(length) / float(kRate)};
    return out;
}

}  // namespace contentgen::audio
