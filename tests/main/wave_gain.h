#pragma once
// How loud a known sound file plays, over time, in what OpenAL Soft's wave
// writer recorded of the program's output: the recording and the file are
// brought to one analysis rate as mono, the file's place in the recording is
// found by cross-correlation, and its gain is read block by block as the
// least-squares factor between the recording and the file there.  Other
// sounds playing at the same time are not correlated with the file and
// mostly cancel out.  Used by the program tests on the main thread only.

#include <cstddef>
#include <string>
#include <vector>

class WaveGain {
public:
    // Analysis samples per second.
    static constexpr int kRate = 11025;

    // The frames the wave writer has written so far, as analysis samples
    // (the file is complete only once the program has closed its device).
    static long recordedSamples(const std::string& wavePath);

    // Reads the finished wave file (16-bit PCM); false when it is not one
    // or its rate is not a multiple of kRate.
    bool readRecording(const std::string& wavePath);
    // Decodes the Ogg Vorbis file; false when it does not decode or its rate
    // is not a multiple of kRate.
    bool readReference(const std::string& oggPath);

    long recordingLength() const { return long(recording_.size()); }
    long referenceLength() const { return long(reference_.size()); }

    // Where reference sample 0 plays in the recording, found by matching the
    // reference's samples [from, from + length) within recording samples
    // [lo, hi): the first place that matches about as well as the best (a
    // looped file matches at every turn); -1 when nothing matches with a
    // normalised correlation of at least `least`.  `score` receives the best
    // correlation.
    long align(long lo, long hi, long from, long length, double least, double* score = nullptr) const;

    // The reference's gain in consecutive blocks of `block` samples from
    // recording sample `begin`, the reference playing from `start`; NaN where
    // the reference is too quiet in the block to tell.
    std::vector<double> gains(long start, long begin, long blocks, long block) const;

private:
    std::vector<float> recording_;
    std::vector<float> reference_;
};
