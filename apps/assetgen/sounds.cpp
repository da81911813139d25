#include "apps/assetgen/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace assetgen {
namespace {

constexpr float kTwoPi = 6.28318531f;

std::vector<float> Silence(float seconds) {
  return std::vector<float>(static_cast<size_t>(seconds * kSampleRate), 0.0f);
}

// A repeatable noise source (xorshift), -1 ... 1.
class Noise {
 public:
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<float>(state_ >> 40) / 8388608.0f - 1.0f;
  }

 private:
  uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

// The root mean square of the loudest 50 ms of s: a rough measure of how loud a short sound seems.
float ShortTermLoudness(const std::vector<float>& s) {
  const size_t window = std::min<size_t>(s.size(), kSampleRate / 20);
  double sum = 0, best = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    sum += static_cast<double>(s[i]) * s[i];
    if (i >= window) sum -= static_cast<double>(s[i - window]) * s[i - window];
    if (i + 1 >= window) best = std::max(best, sum);
  }
  return window > 0 ? static_cast<float>(std::sqrt(std::max(0.0, best) / window)) : 0;
}

// Fades the first 2 ms in and the last 8 ms out along half a cosine, so no sound starts or ends
// in a click, then scales it to `loudness` (see ShortTermLoudness); the levels below keep the win
// the loudest. No peak is allowed past 0.98.
void Finish(std::vector<float>& s, float loudness) {
  const size_t in = std::min<size_t>(s.size(), kSampleRate / 500);
  const size_t out = std::min<size_t>(s.size(), kSampleRate / 125);
  for (size_t i = 0; i < in; ++i) s[i] *= 0.5f - 0.5f * std::cos(3.14159265f * i / in);
  for (size_t i = 0; i < out; ++i) {
    s[s.size() - 1 - i] *= 0.5f - 0.5f * std::cos(3.14159265f * i / out);
  }
  const float now = ShortTermLoudness(s);
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  if (now <= 0 || peak <= 0) return;
  const float gain = std::min(loudness / now, 0.98f / peak);
  for (float& v : s) v *= gain;
}

// Loudness levels, quietest to loudest.
constexpr float kLockedLevel = 0.10f;
constexpr float kClickLevel = 0.13f;
constexpr float kWhooshLevel = 0.13f;
constexpr float kTapLevel = 0.16f;  // pop and put
constexpr float kCompleteLevel = 0.21f;
constexpr float kWinLevel = 0.28f;

// A bell-like note: a sine with an inharmonic partial, struck at `start` seconds.
void Bell(std::vector<float>& s, float start, float freq, float decay, float gain) {
  double phase1 = 0, phase2 = 0;
  for (size_t i = static_cast<size_t>(start * kSampleRate); i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate - start;
    const float attack = std::min(1.0f, t / 0.004f);
    s[i] += gain * attack * std::exp(-t / decay) *
            (std::sin(static_cast<float>(phase1)) +
             0.35f * std::exp(-t / (decay * 0.3f)) * std::sin(static_cast<float>(phase2)));
    phase1 += kTwoPi * freq / kSampleRate;
    phase2 += kTwoPi * freq * 2.76f / kSampleRate;
  }
}

// A brass-like note: odd harmonics under a swell-and-release envelope.
void Horn(std::vector<float>& s, float start, float length, float freq, float gain) {
  const auto from = static_cast<size_t>(start * kSampleRate);
  const auto to = std::min(s.size(), static_cast<size_t>((start + length) * kSampleRate));
  for (size_t i = from; i < to; ++i) {
    const float t = static_cast<float>(i - from) / kSampleRate;
    const float env = std::min(1.0f, t / 0.02f) * std::min(1.0f, (length - t) / 0.08f);
    const float vibrato = 1 + 0.004f * std::sin(kTwoPi * 5.5f * t);
    float v = 0;
    for (int h = 1; h <= 7; h += 2) v += std::sin(kTwoPi * freq * vibrato * h * t) / h;
    s[i] += gain * env * v;
  }
}

std::vector<float> Pop() {
  auto s = Silence(0.09f);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float freq = 500 + 1100 * std::min(1.0f, t / 0.05f);
    s[i] = std::exp(-t / 0.025f) * std::min(1.0f, t / 0.002f) * std::sin(static_cast<float>(phase));
    phase += kTwoPi * freq / kSampleRate;
  }
  Finish(s, kTapLevel);
  return s;
}

std::vector<float> Put() {
  auto s = Silence(0.08f);
  Noise noise;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float body = std::sin(kTwoPi * 320 * t) + 0.5f * std::sin(kTwoPi * 910 * t);
    s[i] = std::exp(-t / 0.018f) * body + 0.6f * std::exp(-t / 0.003f) * noise.Next();
  }
  Finish(s, kTapLevel);
  return s;
}

std::vector<float> Complete() {
  auto s = Silence(0.8f);
  const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};  // C6 E6 G6 C7
  for (int i = 0; i < 4; ++i) Bell(s, 0.07f * i, notes[i], 0.22f, 1.0f);
  Finish(s, kCompleteLevel);
  return s;
}

std::vector<float> Win() {
  auto s = Silence(1.5f);
  const float c5 = 523.25f, e5 = 659.25f, g5 = 783.99f, c6 = 1046.5f;
  Horn(s, 0.00f, 0.14f, c5, 1);
  Horn(s, 0.15f, 0.14f, e5, 1);
  Horn(s, 0.30f, 0.14f, g5, 1);
  for (float f : {c5, e5, g5, c6}) Horn(s, 0.45f, 0.95f, f, 0.6f);
  Bell(s, 0.45f, c6 * 2, 0.3f, 0.3f);
  Finish(s, kWinLevel);
  return s;
}

std::vector<float> Whoosh() {
  auto s = Silence(0.5f);
  Noise noise;
  float low = 0, band = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float x = t / 0.5f;
    const float env = std::sin(3.14159265f * std::pow(x, 0.7f));
    // A state-variable band-pass sweeping from 400 Hz to 2.4 kHz and back down.
    const float cutoff = 400 + 2000 * std::sin(3.14159265f * x);
    const float f = 2 * std::sin(3.14159265f * cutoff / kSampleRate);
    const float in = noise.Next();
    low += f * band;
    const float high = in - low - 0.7f * band;
    band += f * high;
    s[i] = env * band;
  }
  Finish(s, kWhooshLevel);
  return s;
}

// A button click: a short bright tick, a damped 1.8 kHz tone over a breath of noise, 40 ms.
std::vector<float> Click() {
  auto s = Silence(0.04f);
  Noise noise;
  float low = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    low += 0.35f * (noise.Next() - low);  // noise with its hiss taken off
    s[i] =
        std::exp(-t / 0.006f) * (std::sin(kTwoPi * 1800 * t) + 0.5f * std::sin(kTwoPi * 2700 * t)) +
        0.4f * std::exp(-t / 0.002f) * low;
  }
  Finish(s, kClickLevel);
  return s;
}

// A locked level refuses a tap: two soft, low knocks, the second lower, 0.16 s.
std::vector<float> Locked() {
  auto s = Silence(0.16f);
  const float starts[] = {0.0f, 0.075f};
  const float freqs[] = {220.0f, 175.0f};
  for (int k = 0; k < 2; ++k) {
    double phase = 0;
    for (auto i = static_cast<size_t>(starts[k] * kSampleRate); i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kSampleRate - starts[k];
      const float freq = freqs[k] * (1 + 0.3f * std::exp(-t / 0.01f));
      s[i] +=
          std::exp(-t / 0.022f) * std::min(1.0f, t / 0.003f) *
          (std::sin(static_cast<float>(phase)) + 0.25f * std::sin(2 * static_cast<float>(phase)));
      phase += kTwoPi * freq / kSampleRate;
    }
  }
  Finish(s, kLockedLevel);
  return s;
}

// The countdown's last seconds: a soft wooden tick (a damped 1.1 kHz tone with a lower body,
// 35 ms), well under a button's click so ten of them do not nag.
constexpr float kTickLevel = 0.06f;
std::vector<float> Tick() {
  auto s = Silence(0.035f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    s[i] =
        std::exp(-t / 0.007f) * (std::sin(kTwoPi * 1100 * t) + 0.6f * std::sin(kTwoPi * 520 * t));
  }
  Finish(s, kTickLevel);
  return s;
}

// Time is up: two soft falling bell notes (G5 then C5), 0.6 s, as loud as a ball's tap.
constexpr float kTimeUpLevel = 0.16f;
std::vector<float> TimeUp() {
  auto s = Silence(0.6f);
  Bell(s, 0.0f, 783.99f, 0.12f, 1.0f);
  Bell(s, 0.16f, 523.25f, 0.16f, 1.0f);
  Finish(s, kTimeUpLevel);
  return s;
}

}  // namespace

std::vector<Sound> SynthesiseSounds() {
  return {{"sounds/pop.wav", Pop()},           {"sounds/put.wav", Put()},
          {"sounds/complete.wav", Complete()}, {"sounds/win.wav", Win()},
          {"sounds/whoosh.wav", Whoosh()},     {"sounds/click.wav", Click()},
          {"sounds/locked.wav", Locked()},     {"sounds/tick.wav", Tick()},
          {"sounds/time_up.wav", TimeUp()}};
}

}  // namespace assetgen
