/*
 * Makes mono sound buffers from oscillators, plucked strings and noise, shapes them, and turns the
 * result into WAV bytes. The generators return a new Buffer, while the filters, echo, mixers,
 * normalize and fades change the caller's buffer in place, so a sound is built by chaining calls.
 * Times in seconds become sample counts through samples(), and the filters start from silence on
 * each call. wav16 cuts values beyond -1 to 1, so set the level with normalize before writing.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

#include "Random.h"

namespace contentgen::audio {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Rounds to the nearest sample and treats negative times as zero: 0.5 s gives 22050.
size_t samples(float seconds) { return size_t(std::max(0.0f, seconds) * float(kRate) + 0.5f); }

Buffer tone(float seconds, const std::function<float(float)>& freq, const std::function<float(float)>& amp, Wave wave,
            float duty, uint64_t seed) {
    Buffer out(samples(seconds));
    Random rng(seed);
    double phase = 0;
    float held = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / float(kRate);
        double prev = phase;
        // The phase counts cycles, in double to keep rounding small over long tones, and moves on
        // before it is read: at 441 Hz the first sample sits at 0.01 of a cycle.
        phase += double(freq(t)) / double(kRate);
        double p = phase - std::floor(phase);
        float v = 0;
        switch (wave) {
            case Wave::Sine: v = float(std::sin(kTwoPi * p)); break;
            case Wave::Square: v = p < double(duty) ? 1.0f : -1.0f; break;
            case Wave::Saw: v = float(2.0 * p - 1.0); break;
            case Wave::Triangle: v = float(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p); break;
            case Wave::Noise:
                // New random value each cycle: pitched, crunchy noise.
                if (std::floor(phase) != std::floor(prev)) held = rng.range(-1, 1);
                v = held;
                break;
        }
        out[i] = v * amp(t);
    }
    // Square and saw edges are softened a little so nothing aliases harshly.
    if (wave == Wave::Square || wave == Wave::Saw) lowpass(out, 9000);
    return out;
}

Buffer pluck(float seconds, float hz, float decay, uint64_t seed) {
    Buffer out(samples(seconds));
    // The ring holds one period of the note, 100 samples for 440 Hz. The minimum of 2 keeps idx
    // and next apart.
    size_t period = std::max<size_t>(2, size_t(float(kRate) / hz + 0.5f));
    Buffer ring(period);
    Random rng(seed);
    for (float& v : ring) v = rng.range(-1, 1);
    size_t idx = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        size_t next = (idx + 1) % period;
        float v = ring[idx];
        // Averaging with the next sample dulls the tone on each trip round the ring, and a decay
        // below 1 makes it die sooner.
        ring[idx] = decay * 0.5f * (ring[idx] + ring[next]);
        out[i] = v;
        idx = next;
    }
    return out;
}

Buffer noise(float seconds, const std::function<float(float)>& amp, uint64_t seed) {
    Buffer out(samples(seconds));
    Random rng(seed);
    for (size_t i = 0; i < out.size(); ++i) out[i] = rng.range(-1, 1) * amp(float(i) / float(kRate));
    return out;
}

float adsr(float t, float length, float attack, float decay, float sustain, float release) {
    if (t < 0) return 0;
    float level;
    if (t < attack) level = t / std::max(attack, 1e-5f);
    else if (t < attack + decay) level = 1 - (1 - sustain) * (t - attack) / std::max(decay, 1e-5f);
    else level = sustain;
    // With length 1, release 0.2 and sustain 0.5, t = 0.9 is halfway through the release, so the
    // level is 0.25. The release scales whatever level attack or decay has reached, so a short
    // note still ends at zero.
    float relStart = length - release;
    if (t > relStart) level *= std::max(0.0f, 1 - (t - relStart) / std::max(release, 1e-5f));
    return level;
}

float fall(float t, float tau) { return t < 0 ? 0 : std::exp(-t / std::max(tau, 1e-5f)); }

void lowpass(Buffer& b, float cutoff) {
    lowpassSweep(b, [cutoff](float) { return cutoff; });
}

void lowpassSweep(Buffer& b, const std::function<float(float)>& cutoff) {
    // Two one-pole stages: a gentle 12 dB slope.
    float s1 = 0, s2 = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float fc = std::clamp(cutoff(float(i) / float(kRate)), 20.0f, 20000.0f);
        // One-pole coefficient between 0 and 1: at 9000 Hz it is about 0.72, so s1 covers 72% of
        // its gap to the input in one sample.
        float a = 1.0f - std::exp(-float(kTwoPi) * fc / float(kRate));
        s1 += a * (b[i] - s1);
        s2 += a * (s1 - s2);
        b[i] = s2;
    }
}

void highpass(Buffer& b, float cutoff) {
    float a = 1.0f - std::exp(-float(kTwoPi) * cutoff / float(kRate));
    float low = 0;
    for (float& v : b) {
        low += a * (v - low);
        v -= low;
    }
}

void echo(Buffer& b, float delaySeconds, float feedback, float mix, bool circular) {
    size_t n = b.size(), d = samples(delaySeconds);
    if (d == 0 || d >= n) return;
    // y = x + feedback * y(delayed). Round a loop the recursion runs twice, so
    // the echoes of the end arrive at the start as they would in a repeat.
    Buffer y(n, 0.0f);
    for (int pass = 0; pass < (circular ? 2 : 1); ++pass)
        for (size_t i = 0; i < n; ++i) {
            // On the second circular pass y[n - d + i] still holds the tail of the first pass,
            // since i has not reached it yet. The check that d < n keeps the index inside the
            // buffer.
            float prev = i >= d ? y[i - d] : (circular ? y[n - d + i] : 0.0f);
            y[i] = b[i] + feedback * prev;
        }
    for (size_t i = 0; i < n; ++i) b[i] += mix * (y[i] - b[i]);
}

void mix(Buffer& into, const Buffer& src, float atSeconds, float gain) {
    size_t at = samples(atSeconds);
    if (into.size() < at + src.size()) into.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) into[at + i] += src[i] * gain;
}

void mixCircular(Buffer& into, const Buffer& src, size_t at, float gain) {
    if (into.empty()) return;
    for (size_t i = 0; i < src.size(); ++i) into[(at + i) % into.size()] += src[i] * gain;
}

void normalize(Buffer& b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::fabs(v));
    // Silence stays as it is; dividing by its peak would blow up.
    if (m <= 1e-9f) return;
    float k = peak / m;
    for (float& v : b) v *= k;
}

void fadeEdges(Buffer& b, float inSeconds, float outSeconds) {
    size_t fi = std::min(b.size(), samples(inSeconds)), fo = std::min(b.size(), samples(outSeconds));
    for (size_t i = 0; i < fi; ++i) b[i] *= 0.5f - 0.5f * std::cos(float(kTwoPi) * 0.5f * float(i) / float(fi));
    for (size_t i = 0; i < fo; ++i) b[b.size() - 1 - i] *= 0.5f - 0.5f * std::cos(float(kTwoPi) * 0.5f * float(i) / float(fo));
}

std::vector<uint8_t> wav16(const Buffer& b) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    uint32_t dataBytes = uint32_t(b.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the first 8 bytes, so the 44-byte header counts as 36.
    u32(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);            // PCM
    u16(1);            // mono
    u32(kRate);
    u32(kRate * 2);    // bytes a second
    u16(2);            // bytes a frame
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    for (float v : b) {
        // The clamp stops loud samples wrapping round in int16_t: 1.5 becomes 32767, not a
        // negative number.
        int s = int(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        u16(uint16_t(int16_t(s)));
    }
    return out;
}

}  // namespace contentgen::audio
