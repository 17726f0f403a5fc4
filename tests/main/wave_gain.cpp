/*
 * Loads a recording and a reference sound, reduces both to mono at kRate, then finds where the
 * reference plays and how loud. Both reads must succeed before align has anything to match, and
 * the start that align returns is what gains takes as `start`. Matching is done with Fourier
 * transforms, because comparing sample by sample at every offset would be slow on long recordings.
 * recordedSamples stands apart: it reads only the header and the file's size, so it works while
 * the file still grows.
 */
#include "wave_gain.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

using Complex = std::complex<double>;

// In-place radix-2 transform; the size is a power of two.
void fft(std::vector<Complex>& a, bool inverse)
{
    const size_t n = a.size();
    // Puts the elements in bit-reversed order, `j` being `i` with its bits mirrored: for n = 8, i
    // = 3 (011) gives j = 6 (110). Swapping only when i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // Joins transforms of half the length into ones of `length`, doubling until the whole array is
    // one transform.
    for (size_t length = 2; length <= n; length <<= 1) {
        const double angle = 2 * M_PI / double(length) * (inverse ? 1 : -1);
        const Complex step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += length) {
            Complex w(1);
            for (size_t k = 0; k < length / 2; ++k) {
                const Complex u = a[i + k];
                const Complex v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
    if (inverse)
        for (Complex& x : a)
            x /= double(n);
}

// Averages groups of `factor` frames of interleaved samples into mono.
std::vector<float> toAnalysisRate(const std::vector<float>& interleaved, int channels, int factor)
{
    const size_t frames = interleaved.size() / size_t(channels);
    // Frames that do not fill a last group are dropped: 10 frames at factor 4 give 2 samples.
    std::vector<float> out(frames / size_t(factor));
    for (size_t i = 0; i < out.size(); ++i) {
        double sum = 0;
        for (size_t f = i * size_t(factor); f < (i + 1) * size_t(factor); ++f)
            for (int c = 0; c < channels; ++c)
                sum += interleaved[f * size_t(channels) + size_t(c)];
        // Divided by the frames alone, so channels add up: 0.5 on both of two channels gives 1.0.
        out[i] = float(sum / factor);
    }
    return out;
}

uint32_t le32(const unsigned char* p)
{
    // Lowest byte first: 44 AC 00 00 (hex) gives 44100. Widening before the shift keeps the top
    // byte out of the sign bit of an int.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The wave header's format and where the samples start; false when the
// file does not (yet) hold a 16-bit PCM header.
bool readHeader(std::ifstream& in, int& channels, int& rate, long& dataOffset)
{
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::string(reinterpret_cast<char*>(riff), 4) != "RIFF")
        return false;
    channels = 0;
    while (true) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8))
            return false;
        const std::string id(reinterpret_cast<char*>(chunk), 4);
        const uint32_t size = le32(chunk + 4);
        if (id == "data") {
            // The stream is left at the first sample, where readRecording goes on reading.
            // `channels` is still 0 if no format chunk came before the data.
            dataOffset = long(in.tellg());
            return channels > 0;
        }
        std::vector<unsigned char> body(size);
        if (!in.read(reinterpret_cast<char*>(body.data()), std::streamsize(size)))
            return false;
        if (id == "fmt " && size >= 16) {
            channels = body[2] | body[3] << 8;
            rate = int(le32(body.data() + 4));
            if ((body[14] | body[15] << 8) != 16)
                return false;
        }
    }
}

}  // namespace

long WaveGain::recordedSamples(const std::string& wavePath)
{
    std::ifstream in(wavePath, std::ios::binary);
    int channels = 0, rate = 0;
    long dataOffset = 0;
    // A rate under kRate would make the divisor rate / kRate below zero.
    if (!readHeader(in, channels, rate, dataOffset) || rate < kRate)
        return 0;
    std::error_code error;
    const auto size = std::filesystem::file_size(wavePath, error);
    if (error || long(size) < dataOffset)
        return 0;
    // Two bytes per sample and channel: 176,400 bytes of 44,100 Hz stereo are 44,100 frames, and
    // with a factor of 4 that is 11,025 analysis samples, one second.
    return (long(size) - dataOffset) / (2 * channels) / (rate / kRate);
}

bool WaveGain::readRecording(const std::string& wavePath)
{
    std::ifstream in(wavePath, std::ios::binary);
    int channels = 0, rate = 0;
    long dataOffset = 0;
    if (!readHeader(in, channels, rate, dataOffset) || rate % kRate != 0)
        return false;
    // The data chunk's size may not have been written: read to the end.
    std::vector<int16_t> samples;
    int16_t buffer[4096];
    // The last, short read fails but still has a count, so its samples are kept; the read after it
    // counts 0 and ends the loop.
    while (in.read(reinterpret_cast<char*>(buffer), sizeof(buffer)) || in.gcount() > 0)
        samples.insert(samples.end(), buffer, buffer + in.gcount() / 2);
    std::vector<float> interleaved(samples.begin(), samples.end());
    recording_ = toAnalysisRate(interleaved, channels, rate / kRate);
    return !recording_.empty();
}

bool WaveGain::readReference(const std::string& oggPath)
{
    FILE* file = std::fopen(oggPath.c_str(), "rb");
    if (!file)
        return false;
    OggVorbis_File decoder;
    if (ov_open_callbacks(file, &decoder, nullptr, 0, OV_CALLBACKS_DEFAULT) < 0) {
        // Until the open succeeds the file is still ours to close; afterwards ov_clear closes it.
        std::fclose(file);
        return false;
    }
    const vorbis_info* info = ov_info(&decoder, -1);
    // Copied out now, since `info` belongs to the decoder and is not valid after ov_clear.
    const int channels = info->channels;
    const int rate = int(info->rate);
    std::vector<float> interleaved;
    int section = 0;
    char buffer[8192];
    long got = 0;
    // Asks for little-endian, 16-bit, signed samples; the count returned is in bytes, hence the
    // halving.
    while ((got = ov_read(&decoder, buffer, sizeof(buffer), 0, 2, 1, &section)) > 0) {
        const int16_t* s = reinterpret_cast<const int16_t*>(buffer);
        interleaved.insert(interleaved.end(), s, s + got / 2);
    }
    ov_clear(&decoder);
    if (rate % kRate != 0)
        return false;
    reference_ = toAnalysisRate(interleaved, channels, rate / kRate);
    return !reference_.empty();
}

long WaveGain::align(long lo, long hi, long from, long length, double least, double* score) const
{
    lo = std::max(lo, 0L);
    hi = std::min(hi, recordingLength());
    if (score)
        *score = 0;
    if (from < 0 || length <= 0 || from + length > referenceLength() || hi - lo < length)
        return -1;
    size_t n = 1;
    // The product of transforms correlates in a circle, so zero padding must keep the segment from
    // wrapping round to the start. A range of 30,000 and a segment of 10,000 need 40,000, so n
    // becomes 65,536.
    while (n < size_t(hi - lo + length))
        n <<= 1;
    std::vector<Complex> a(n), b(n);
    for (long i = lo; i < hi; ++i)
        a[size_t(i - lo)] = recording_[size_t(i)];
    double segmentEnergy = 0;
    for (long k = 0; k < length; ++k) {
        b[size_t(k)] = reference_[size_t(from + k)];
        segmentEnergy += double(reference_[size_t(from + k)]) * reference_[size_t(from + k)];
    }
    fft(a, false);
    fft(b, false);
    // Multiplying by the conjugate and transforming back leaves in a[o] the sum of recording[lo +
    // o + k] * reference[from + k] over the segment, for all offsets at once.
    for (size_t i = 0; i < n; ++i)
        a[i] *= std::conj(b[i]);
    fft(a, true);
    // The recording's energy under the segment at each offset.
    std::vector<double> prefix(size_t(hi - lo + 1), 0.0);
    // Running sums, so the energy of any stretch is one subtraction.
    for (long i = lo; i < hi; ++i)
        prefix[size_t(i - lo + 1)] = prefix[size_t(i - lo)] + double(recording_[size_t(i)]) * recording_[size_t(i)];
    std::vector<double> scores(size_t(hi - lo - length + 1), 0.0);
    double bestScore = 0;
    for (long o = 0; o + length <= hi - lo; ++o) {
        const double energy = prefix[size_t(o + length)] - prefix[size_t(o)];
        // Dividing by both energies takes the volume out: a copy at half volume still scores 1.
        // Silent stretches keep the score 0 instead of dividing by zero.
        if (energy > 0 && segmentEnergy > 0)
            scores[size_t(o)] = a[size_t(o)].real() / std::sqrt(energy * segmentEnergy);
        bestScore = std::max(bestScore, scores[size_t(o)]);
    }
    if (score)
        *score = bestScore;
    if (bestScore < least)
        return -1;
    // A looped file matches at every turn: the first turn is the one wanted,
    // at the peak of its match.
    size_t best = 0;
    // With a best of 0.9, the first offset scoring 0.855 or more is taken; it may lie on the slope
    // of a peak, so the next loop climbs to the top.
    while (scores[best] < 0.95 * bestScore)
        ++best;
    while (best + 1 < scores.size() && scores[best + 1] > scores[best])
        ++best;
    // The match places reference sample `from`; stepping back by `from` gives sample 0. With lo =
    // 1000, best = 500 and from = 200 the start is 1300.
    return lo + long(best) - from;
}

std::vector<double> WaveGain::gains(long start, long begin, long blocks, long block) const
{
    double meanEnergy = 0;
    for (float r : reference_)
        meanEnergy += double(r) * r;
    // The energy of one block of average loudness, the yardstick for "too quiet" below.
    meanEnergy = meanEnergy / double(std::max<size_t>(reference_.size(), 1)) * double(block);
    std::vector<double> out;
    for (long b = 0; b < blocks; ++b) {
        double cross = 0, energy = 0;
        for (long t = begin + b * block; t < begin + (b + 1) * block; ++t) {
            const long r = t - start;
            // Samples outside either sound add nothing, so a block wholly outside has energy 0 and
            // comes out as NaN.
            if (t < 0 || t >= recordingLength() || r < 0 || r >= referenceLength())
                continue;
            cross += double(recording_[size_t(t)]) * reference_[size_t(r)];
            energy += double(reference_[size_t(r)]) * reference_[size_t(r)];
        }
        // If the recording is the reference at half volume, cross is half of energy and the gain
        // is 0.5. Under 5% of the average energy, other sounds would outweigh the reference in the
        // quotient.
        out.push_back(energy > 0.05 * meanEnergy ? cross / energy : std::numeric_limits<double>::quiet_NaN());
    }
    return out;
}
