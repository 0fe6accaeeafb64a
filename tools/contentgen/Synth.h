// Sound synthesis at 44.1 kHz, mono, in floats: oscillators with swept
// pitch, envelopes, noise, simple filters and mixing, and the 16-bit WAV
// file. Noise is seeded, so every run makes the same samples.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace contentgen::audio {

constexpr int kRate = 44100;
using Buffer = std::vector<float>;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

float midiToHz(float note);
size_t samples(float seconds);

// A tone whose frequency (Hz) and amplitude follow functions of time (s);
// the phase is integrated, so sweeps stay smooth.
Buffer tone(float seconds, const std::function<float(float)>& freq, const std::function<float(float)>& amp,
            Wave wave, float duty = 0.5f, uint64_t seed = 1);
// A plucked string (Karplus-Strong) at a frequency.
Buffer pluck(float seconds, float hz, float decay, uint64_t seed);
// White noise shaped by an amplitude function.
Buffer noise(float seconds, const std::function<float(float)>& amp, uint64_t seed);

// Attack, decay to sustain level, release at the end of `length`.
float adsr(float t, float length, float attack, float decay, float sustain, float release);
// 1 at t = 0 falling exponentially with the time constant tau.
float fall(float t, float tau);

void lowpass(Buffer& b, float cutoffHz);
void highpass(Buffer& b, float cutoffHz);
// Cutoff that moves with time.
void lowpassSweep(Buffer& b, const std::function<float(float)>& cutoffHz);
// Feedback echo; circular wraps the echoes of the end onto the start (loops).
void echo(Buffer& b, float delaySeconds, float feedback, float mix, bool circular = false);

void mix(Buffer& into, const Buffer& src, float atSeconds, float gain = 1.0f);
// Adds src into a loop buffer; samples past the end wrap to the start.
void mixCircular(Buffer& into, const Buffer& src, size_t at, float gain = 1.0f);
void normalize(Buffer& b, float peak);
void fadeEdges(Buffer& b, float inSeconds, float outSeconds);

std::vector<uint8_t> wav16(const Buffer& b);

}  // namespace contentgen::audio
