// Synthesises the game's two sound effects into the folder given as the only argument:
//   down.wav  the tick played at every step of a falling piece
//   Stop.wav  the knock when the piece lands
// Output is 16-bit PCM mono 22050 Hz with the plain 44-byte header. The same program always
// writes the same bytes: noise comes from a fixed-seed generator, not from the system.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
// Peak level of both sounds, -6 dBFS: loud enough, with room left for the device's mixer.
constexpr double kPeak = 0.5;

using Samples = std::vector<double>;

std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// A damped resonance: a sine whose pitch slides exponentially from `startHz` towards
// `endHz` with time constant `glide`, fading with time constant `decay`.
struct Mode {
    double startHz;
    double endHz;
    double glide;
    double amplitude;
    double decay;
};

void addMode(Samples& out, const Mode& mode)
{
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] += mode.amplitude * std::exp(-t / mode.decay) * std::sin(phase);
        const double hz = mode.endHz + (mode.startHz - mode.endHz) * std::exp(-t / mode.glide);
        phase += 2.0 * std::numbers::pi * hz / kRate;
    }
}

// The strike itself: a short burst of low-passed noise. The generator is a plain xorshift so
// the result does not depend on the standard library's distributions.
void addStrike(Samples& out, double amplitude, double decay, double cutoffHz, std::uint32_t seed)
{
    std::uint32_t state = seed;
    const double smoothing = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / kRate);
    double filtered = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
        filtered += smoothing * (white - filtered);
        const double t = static_cast<double>(i) / kRate;
        out[i] += amplitude * std::exp(-t / decay) * filtered;
    }
}

// Raised-cosine fades at both ends, so the sound starts and stops at zero without a click.
void fadeEdges(Samples& out, double fadeInSeconds, double fadeOutSeconds)
{
    const std::size_t in = std::min(samplesFor(fadeInSeconds), out.size());
    const std::size_t fadeOut = std::min(samplesFor(fadeOutSeconds), out.size());
    for (std::size_t i = 0; i < in; ++i) {
        out[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / in);
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        const std::size_t at = out.size() - 1 - i;
        out[at] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / fadeOut);
    }
}

void normalise(Samples& out)
{
    double peak = 0.0;
    for (const double s : out) {
        peak = std::max(peak, std::abs(s));
    }
    if (peak > 0.0) {
        for (double& s : out) {
            s *= kPeak / peak;
        }
    }
}

// A small wooden tick: a pitched pluck near 1 kHz that sinks a little while it dies away,
// with a fainter inharmonic overtone for the woody colour. It decays within a few
// milliseconds, so when the next step cuts it off (every ~16 ms) almost nothing is left
// to click.
Samples tick()
{
    Samples out(samplesFor(0.028));
    addMode(out, {1150.0, 900.0, 0.012, 1.0, 0.0050});
    addMode(out, {2990.0, 2340.0, 0.012, 0.30, 0.0025});
    addStrike(out, 0.25, 0.0006, 4000.0, 0x9e3779b9u);
    fadeEdges(out, 0.0008, 0.006);
    normalise(out);
    return out;
}

// A soft, low "thock": a body resonance that drops in pitch just after the impact, a few
// quicker-dying wooden partials, and a dull strike. The partials carry the knock on small
// speakers that cannot reproduce the fundamental.
Samples knock()
{
    Samples out(samplesFor(0.160));
    addMode(out, {205.0, 168.0, 0.015, 1.0, 0.040});
    addMode(out, {420.0, 390.0, 0.015, 0.55, 0.022});
    addMode(out, {720.0, 690.0, 0.015, 0.25, 0.012});
    addMode(out, {1100.0, 1060.0, 0.015, 0.10, 0.006});
    addStrike(out, 0.35, 0.0015, 1500.0, 0x2545f491u);
    fadeEdges(out, 0.0015, 0.015);
    normalise(out);
    return out;
}

void putLe(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
    }
}

std::string wavBytes(const Samples& samples)
{
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes += "RIFF";
    putLe(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    putLe(bytes, 16, 4);  // fmt chunk size
    putLe(bytes, 1, 2);   // PCM
    putLe(bytes, 1, 2);   // mono
    putLe(bytes, kRate, 4);
    putLe(bytes, kRate * 2, 4);  // bytes per second
    putLe(bytes, 2, 2);          // bytes per frame
    putLe(bytes, 16, 2);         // bits per sample
    bytes += "data";
    putLe(bytes, dataBytes, 4);
    for (const double s : samples) {
        const long value = std::clamp(std::lround(s * 32767.0), -32767L, 32767L);
        putLe(bytes, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)), 2);
    }
    return bytes;
}

// Writes next to the target and renames, so an interrupted build never leaves a half file
// that looks finished.
bool writeFile(const std::filesystem::path& target, const std::string& bytes)
{
    std::filesystem::path partial = target;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", partial.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::fprintf(stderr, "make_sounds: cannot create %s: %s\n", target.c_str(), error.message().c_str());
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argc > 0 ? argv[0] : "make_sounds");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const bool ok =
        writeFile(folder / "down.wav", wavBytes(tick())) && writeFile(folder / "Stop.wav", wavBytes(knock()));
    return ok ? 0 : 1;
}
