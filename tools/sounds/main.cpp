// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Synthesizes the game's two wave sounds as 8-bit mono PCM WAVE files.
// Integer arithmetic only, so the bytes are the same on every machine and --check can compare them.
//
//   quaderon_sounds <folder>          writes spush.wav and jubel.wav into the folder
//   quaderon_sounds --check <folder>  exit code 1 when a file there differs or has a bad header

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Sound {
    const char* FileName;
    std::uint32_t Rate;
    Bytes Samples; // unsigned 8 bit, 128 is silence
};

void Put16(Bytes& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(Bytes& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutTag(Bytes& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

Bytes WaveFile(const Sound& sound)
{
    const auto dataSize = static_cast<std::uint32_t>(sound.Samples.size());
    const std::uint32_t pad = dataSize & 1;
    Bytes out;
    PutTag(out, "RIFF");
    Put32(out, 36 + dataSize + pad);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, sound.Rate);
    Put32(out, sound.Rate); // bytes per second
    Put16(out, 1);          // block align
    Put16(out, 8);          // bits per sample
    PutTag(out, "data");
    Put32(out, dataSize);
    out.insert(out.end(), sound.Samples.begin(), sound.Samples.end());
    if (pad)
        out.push_back(0);
    return out;
}

std::uint32_t Get32(const Bytes& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint32_t Get16(const Bytes& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8);
}

// A plain PCM header as the game's player expects it; returns an empty text when the file is fine.
std::string HeaderProblem(const Bytes& b, std::uint32_t rate)
{
    if (b.size() < 44)
        return "shorter than a WAVE header";
    if (std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return "no RIFF WAVE signature";
    if (Get32(b, 4) != b.size() - 8)
        return "RIFF size does not match the file";
    if (std::string(b.begin() + 12, b.begin() + 16) != "fmt " || Get32(b, 16) != 16)
        return "no 16-byte fmt chunk";
    if (Get16(b, 20) != 1 || Get16(b, 22) != 1 || Get16(b, 34) != 8)
        return "not 8-bit mono PCM";
    if (Get32(b, 24) != rate || Get32(b, 28) != rate || Get16(b, 32) != 1)
        return "wrong sample rate";
    if (std::string(b.begin() + 36, b.begin() + 40) != "data" || 44 + Get32(b, 40) > b.size())
        return "bad data chunk";
    return {};
}

// Triangle wave, -32767..32767, from a 32-bit phase.
std::int32_t Triangle(std::uint32_t phase)
{
    const std::int32_t p = static_cast<std::int32_t>(phase >> 16);
    return p < 32768 ? p * 2 - 32767 : (65535 - p) * 2 - 32767;
}

// Phase step per sample for a frequency given in hundredths of a hertz.
std::uint32_t PhaseStep(std::uint32_t centiHz, std::uint32_t rate)
{
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(centiHz) << 32) / (100ull * rate));
}

std::uint8_t ToUnsigned8(std::int32_t v)
{
    v = std::clamp(v, -32768, 32767);
    return static_cast<std::uint8_t>((v >> 8) + 128);
}

// The blocked push: a dull knock, a falling low tone with a little noise, about 0.03 s.
Sound BlockedKnock()
{
    constexpr std::uint32_t rate = 11025;
    constexpr int count = 330;
    Sound s{"spush.wav", rate, {}};
    std::uint32_t phase = 0;
    std::uint32_t noise = 12345;
    for (int i = 0; i < count; ++i) {
        // The pitch drops from about 320 Hz to 140 Hz.
        const std::uint32_t centiHz = 32000 - static_cast<std::uint32_t>(i) * 18000 / count;
        phase += PhaseStep(centiHz, rate);
        noise = noise * 1103515245u + 12345u;
        const std::int32_t grain = static_cast<std::int32_t>((noise >> 16) & 0x7FFF) - 16384;
        const std::int32_t attack = std::min(i, 12) * 256 / 12;
        const std::int32_t decay = (count - i) * 256 / count;
        const std::int32_t env = attack * decay / 256; // 0..256
        const std::int32_t square = (phase >> 31) ? 20000 : -20000;
        const std::int32_t v = (Triangle(phase) * 3 / 5 + square * 2 / 5 + grain * (count - i) / count / 2);
        s.Samples.push_back(ToUnsigned8(v * env / 256));
    }
    return s;
}

struct Note {
    int Start;  // in milliseconds
    int Length; // in milliseconds
    std::uint32_t CentiHz;
    int Level; // 0..256
};

// The new record: a bright rising fanfare that ends on a ringing major chord, about 2.5 s.
Sound Fanfare()
{
    constexpr std::uint32_t rate = 8000;
    constexpr int count = 20000;
    constexpr std::uint32_t G4 = 39200, C5 = 52325, E5 = 65926, G5 = 78399, C6 = 104650;
    const Note notes[] = {
        {0, 130, G4, 200},     {150, 130, C5, 200},   {300, 130, E5, 200},   {450, 280, G5, 220},
        {760, 120, E5, 190},   {900, 140, G5, 220},   {1080, 1420, C5, 120}, {1080, 1420, E5, 110},
        {1080, 1420, G5, 110}, {1080, 1420, C6, 150},
    };
    std::vector<std::int32_t> mix(count, 0);
    for (const Note& n : notes) {
        const int first = n.Start * static_cast<int>(rate) / 1000;
        const int length = n.Length * static_cast<int>(rate) / 1000;
        const std::uint32_t step = PhaseStep(n.CentiHz, rate);
        const std::uint32_t octave = step * 2;
        std::uint32_t phase = 0;
        std::uint32_t phase2 = 0;
        const int attack = 40;
        const bool ringing = n.Length > 1000;
        for (int i = 0; i < length && first + i < count; ++i) {
            phase += step;
            phase2 += octave;
            std::int32_t env = 256;
            if (i < attack)
                env = i * 256 / attack;
            else if (ringing)
                env = 256 - (i - attack) * 230 / (length - attack); // a slow fade, gone at the end
            else if (i > length * 3 / 4)
                env = (length - i) * 256 / (length / 4);
            if (ringing && i >= length - 400)
                env = env * (length - i) / 400;
            const std::int32_t tone = Triangle(phase) * 3 / 4 + Triangle(phase2) / 4;
            mix[first + i] += tone / 256 * env / 256 * n.Level / 2;
        }
    }
    Sound s{"jubel.wav", rate, {}};
    for (std::int32_t v : mix)
        s.Samples.push_back(ToUnsigned8(v));
    return s;
}

Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: quaderon_sounds [--check] <resources/sounds folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[argc - 1];
    int problems = 0;
    for (const Sound& sound : {BlockedKnock(), Fanfare()}) {
        const Bytes made = WaveFile(sound);
        const std::filesystem::path path = folder / sound.FileName;
        if (std::string problem = HeaderProblem(made, sound.Rate); !problem.empty()) {
            std::fprintf(stderr, "%s: generated file is broken: %s\n", sound.FileName, problem.c_str());
            return 1;
        }
        if (check) {
            const Bytes stored = ReadFile(path);
            if (std::string problem = HeaderProblem(stored, sound.Rate); !problem.empty()) {
                std::fprintf(stderr, "%s: %s\n", path.c_str(), problem.c_str());
                ++problems;
            } else if (stored != made) {
                std::fprintf(stderr, "%s: out of date, run quaderon_sounds %s\n", path.c_str(),
                             folder.c_str());
                ++problems;
            }
            continue;
        }
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(made.data()), static_cast<std::streamsize>(made.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "%s: cannot write\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu samples at %u Hz\n", path.c_str(), sound.Samples.size(), sound.Rate);
    }
    if (check && problems == 0)
        std::printf("sounds up to date\n");
    return problems == 0 ? 0 : 1;
}
