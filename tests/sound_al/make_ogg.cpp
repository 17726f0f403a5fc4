// make_ogg OUT.ogg KIND: writes one of the sample sounds, synthesised here.
// Kinds: click, menu_click, idle_click, main_menu, location_01, location_02,
// wind, crickets, default, the voices voice_hint1, voice_hint2, and the
// hidden-object scene's item_drop, hob_obj_found, hob_penalty, and the splash
// screens' logo_chime and reel_hum, the barking dog's bark_1 .. bark_6, the
// bill puzzle's spin_part, place_part and place_part_correct, and the
// interface's inv_show, inv_hide, journal_page_turn, journal_switch_button,
// message_box_appear, congratulation_message_box, add_thing, open_journal,
// reactive and tutorial.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "sound_al/ogg_writer.h"

namespace {

const double kPi = std::acos(-1.0);

// Repeatable noise, -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed = 12345u) : state_(seed) {}
    float next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return float(int32_t(state_)) / 2147483648.0f;
    }

private:
    uint32_t state_;
};

struct Mono {
    long rate;
    std::vector<float> samples;
};

double noteHertz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A click: a burst of noise and a ping, both dying away fast.
Mono click(double ping, double seconds, float noiseLevel)
{
    Mono out{44100, std::vector<float>(size_t(seconds * 44100))};
    Noise noise;
    for (size_t i = 0; i < out.samples.size(); ++i) {
        const double t = double(i) / out.rate;
        const double body = std::sin(2 * kPi * ping * t) * std::exp(-t * 60.0);
        const double burst = noise.next() * std::exp(-t * 400.0) * noiseLevel;
        out.samples[i] = float(0.6 * body + burst);
    }
    return out;
}

// A plucked note added into a stereo buffer at `start` seconds.
void pluck(std::vector<float>& stereo, long rate, double start, double length, int midi, float level,
           float pan)
{
    const double hz = noteHertz(midi);
    const long first = long(start * rate);
    const long count = long(length * rate);
    for (long i = 0; i < count && size_t(2 * (first + i) + 1) < stereo.size(); ++i) {
        const double t = double(i) / rate;
        const double attack = std::min(1.0, t / 0.01);
        const double decay = std::exp(-t * 2.5) * (1.0 - double(i) / count);
        const double wave = std::sin(2 * kPi * hz * t) + 0.3 * std::sin(4 * kPi * hz * t) +
                            0.1 * std::sin(6 * kPi * hz * t);
        const float v = float(wave * attack * decay) * level;
        stereo[size_t(2 * (first + i))] += v * (1.0f - pan);
        stereo[size_t(2 * (first + i) + 1)] += v * (1.0f + pan);
    }
}

// A looping piece of arpeggiated chords: every note ends before the loop
// point, so the end joins the start without a click.
std::vector<float> arpeggios(long rate, const std::vector<std::vector<int>>& chords, double beat,
                             float level)
{
    const double bar = beat * 8;
    std::vector<float> stereo(size_t(2 * rate * bar * double(chords.size())), 0.0f);
    for (size_t c = 0; c < chords.size(); ++c) {
        const double start = bar * double(c);
        pluck(stereo, rate, start, bar * 0.95, chords[c][0] - 12, level * 0.8f, 0.0f);
        for (int step = 0; step < 8; ++step) {
            const int note = chords[c][size_t(step % 4 < 3 ? step % 4 : 1)] + (step >= 4 ? 12 : 0);
            const double length = std::min(beat * 3, bar - step * beat) * 0.95;
            pluck(stereo, rate, start + step * beat, length, note, level * 0.5f,
                  step % 2 ? 0.4f : -0.4f);
        }
    }
    return stereo;
}

// Wind: low-passed noise swelling and easing, its last second blended into
// its first so that it loops without a seam.
std::vector<float> wind(long rate, double seconds)
{
    const long frames = long(seconds * rate);
    const long blend = rate;
    std::vector<float> raw(size_t(2 * (frames + blend)));
    Noise noise;
    double left = 0, right = 0;
    for (long i = 0; i < frames + blend; ++i) {
        const double t = double(i) / rate;
        const double swell = 0.55 + 0.45 * std::sin(2 * kPi * t / seconds);
        const double cut = 0.02 + 0.03 * swell;
        left += cut * (noise.next() - left);
        right += cut * (noise.next() - right);
        raw[size_t(2 * i)] = float(left * swell * 2.2);
        raw[size_t(2 * i + 1)] = float(right * swell * 2.2);
    }
    std::vector<float> out(raw.begin(), raw.begin() + 2 * frames);
    for (long i = 0; i < blend; ++i) {
        const double a = std::sin(0.5 * kPi * double(i) / blend);
        const double b = std::cos(0.5 * kPi * double(i) / blend);
        for (int c = 0; c < 2; ++c)
            out[size_t(2 * i + c)] =
                float(a * raw[size_t(2 * i + c)] + b * raw[size_t(2 * (frames + i) + c)]);
    }
    return out;
}

// Crickets: short chirps of a high tone over a faint hiss, on a loop of
// `seconds` whose last chirp ends before the loop point.
std::vector<float> crickets(long rate, double seconds)
{
    const long frames = long(seconds * rate);
    std::vector<float> stereo(size_t(2 * frames), 0.0f);
    Noise noise;
    for (long i = 0; i < frames; ++i) {
        const float hiss = noise.next() * 0.01f;
        stereo[size_t(2 * i)] = hiss;
        stereo[size_t(2 * i + 1)] = hiss;
    }
    // Each chirp: three pulses of 4.4 kHz, 25 ms apart.
    for (double start = 0.1; start + 0.3 < seconds; start += 0.55 + 0.35 * std::fabs(noise.next())) {
        const float pan = noise.next() * 0.6f;
        for (int pulse = 0; pulse < 3; ++pulse) {
            const long first = long((start + 0.025 * pulse) * rate);
            const long count = long(0.018 * rate);
            for (long i = 0; i < count && first + i < frames; ++i) {
                const double t = double(i) / rate;
                const double envelope = std::sin(kPi * double(i) / count);
                const float v = float(std::sin(2 * kPi * 4400.0 * t) * envelope * 0.25);
                stereo[size_t(2 * (first + i))] += v * (1.0f - pan);
                stereo[size_t(2 * (first + i) + 1)] += v * (1.0f + pan);
            }
        }
    }
    return stereo;
}

// A murmured line: a buzz on a slowly falling pitch shaped by the formants
// of a vowel that changes with each syllable, the syllables swelling and
// easing with short gaps between words.  Mono at 22,050 Hz.
Mono murmur(double pitch, int syllables, uint32_t seed)
{
    const long rate = 22050;
    const double syllable = 0.2;
    // First and second formants of a, e, i, o, u.
    const double vowels[5][2] = {{730, 1090}, {530, 1840}, {270, 2290}, {570, 840}, {300, 870}};
    const double total = syllables * syllable + 0.3;
    Mono out{rate, std::vector<float>(size_t(total * rate), 0.0f)};
    Noise noise(seed);
    double phase = 0;
    double peak = 0;
    std::vector<double> line(out.samples.size(), 0.0);
    for (int s = 0; s < syllables; ++s) {
        const double* vowel = vowels[size_t(std::fabs(noise.next()) * 4.99)];
        // Every third syllable ends a word with a short gap.
        const double length = syllable * (s % 3 == 2 ? 0.7 : 1.0);
        const long first = long((0.1 + s * syllable) * rate);
        const long count = long(length * rate);
        for (long i = 0; i < count && size_t(first + i) < line.size(); ++i) {
            const double t = double(first + i) / rate;
            const double f0 = pitch * (1.0 - 0.18 * t / total) * (1.0 + 0.04 * std::sin(2 * kPi * 3.0 * t));
            phase += 2 * kPi * f0 / rate;
            double v = 0;
            for (int k = 1; k * f0 < 3500.0; ++k) {
                double gain = 0;
                for (int f = 0; f < 2; ++f) {
                    const double off = (k * f0 - vowel[f]) / 110.0;
                    gain += (f == 0 ? 1.0 : 0.6) / (1.0 + off * off);
                }
                v += std::sin(k * phase) * gain / std::sqrt(double(k));
            }
            const double envelope = std::pow(std::sin(kPi * double(i) / count), 0.6);
            line[size_t(first + i)] = v * envelope;
            peak = std::max(peak, std::fabs(v * envelope));
        }
    }
    for (size_t i = 0; i < line.size(); ++i)
        out.samples[i] = float(peak > 0 ? 0.5 * line[i] / peak : 0.0);
    return out;
}

// Two soft chime notes, 20,096 frames of stereo at 22,050 Hz.
std::vector<float> chime()
{
    const long rate = 22050;
    std::vector<float> stereo(2 * 20096, 0.0f);
    pluck(stereo, rate, 0.0, 0.85, 76, 0.35f, -0.2f);
    pluck(stereo, rate, 0.12, 0.78, 83, 0.3f, 0.2f);
    return stereo;
}

// Two quick rising notes: something found.
std::vector<float> found()
{
    const long rate = 22050;
    std::vector<float> stereo(size_t(2 * rate * 0.6), 0.0f);
    pluck(stereo, rate, 0.0, 0.3, 84, 0.3f, -0.1f);
    pluck(stereo, rate, 0.09, 0.45, 91, 0.3f, 0.1f);
    return stereo;
}

// A low buzz falling in pitch: the clicks are locked for a while.
Mono penalty()
{
    Mono out{22050, std::vector<float>(size_t(0.7 * 22050))};
    double phase = 0.0;
    for (size_t i = 0; i < out.samples.size(); ++i) {
        const double t = double(i) / out.rate;
        phase += 2 * kPi * (220.0 - 110.0 * t / 0.7) / out.rate;
        const double square = std::sin(phase) > 0 ? 1.0 : -1.0;
        const double envelope = std::min(1.0, t / 0.02) * std::min(1.0, (0.7 - t) / 0.1);
        out.samples[i] = float(0.25 * square * envelope);
    }
    return out;
}

// The sounds of the guillotine board game ("board_<name>"): its music as
// arpeggio loops, its events as plucked figures or buzzes, and the
// creatures' calls as pitched clicks.  Empty for a name it does not know.
std::string boardGame(const std::string& name)
{
    const long rate = 22050;
    using Chords = std::vector<std::vector<int>>;
    const struct {
        const char* name;
        Chords chords;
        double beat;
    } loops[] = {
        {"background", {{57, 60, 64}, {55, 59, 62}, {53, 57, 60}, {52, 56, 59}}, 0.3},
        {"m_level1", {{50, 53, 57}, {48, 52, 55}}, 0.22},
        {"m_level2", {{52, 55, 59}, {50, 53, 57}}, 0.17},
        {"m_level3", {{53, 56, 60}, {52, 55, 59}}, 0.13},
    };
    for (const auto& loop : loops)
        if (name == loop.name)
            return OggWriter::encode(arpeggios(rate, loop.chords, loop.beat, 0.28f), 2, rate, 0.1f);
    // Figures of plucked notes: start, length of each note and its pitch.
    const struct {
        const char* name;
        std::vector<int> notes;
        double step;
    } figures[] = {
        {"start", {60, 64, 67, 72}, 0.15},      {"congrat", {67, 72, 76, 79, 84}, 0.12},
        {"gameover", {64, 60, 57, 52}, 0.22},   {"correct_click", {79, 86}, 0.08},
    };
    for (const auto& figure : figures)
        if (name == figure.name) {
            std::vector<float> stereo(size_t(2 * rate * (figure.step * double(figure.notes.size()) + 0.5)), 0.0f);
            for (size_t i = 0; i < figure.notes.size(); ++i)
                pluck(stereo, rate, figure.step * double(i), 0.5, figure.notes[i], 0.3f, i % 2 ? 0.2f : -0.2f);
            return OggWriter::encode(stereo, 2, rate, 0.2f);
        }
    if (name == "wrong_click") {
        const Mono m = penalty();
        return OggWriter::encode(m.samples, 1, m.rate, 0.3f);
    }
    if (name == "bang") {
        const Mono m = click(90.0, 0.6, 0.9f);
        return OggWriter::encode(m.samples, 1, m.rate, 0.3f);
    }
    const struct {
        const char* name;
        double ping;
        double seconds;
    } calls[] = {
        {"slime", 180.0, 0.3}, {"cat", 900.0, 0.25},  {"scientist", 420.0, 0.2}, {"bunny", 1300.0, 0.15},
        {"snake", 2600.0, 0.3}, {"tree", 140.0, 0.35}, {"vampire", 300.0, 0.3},  {"worm", 650.0, 0.2},
        {"zombie", 220.0, 0.35}, {"flowgreen", 1700.0, 0.2}, {"plant", 1100.0, 0.2},
    };
    for (const auto& call : calls)
        if (name == call.name) {
            const Mono m = click(call.ping, call.seconds, 0.2f);
            return OggWriter::encode(m.samples, 1, m.rate, 0.4f);
        }
    return {};
}

// `count` woofs: each a noisy growl whose pitch drops, then a short pause.
Mono barks(int count)
{
    const double woof = 0.22, gap = 0.12;
    Mono out{22050, std::vector<float>(size_t((woof + gap) * count * 22050))};
    Noise noise(77u);
    double phase = 0.0;
    for (size_t i = 0; i < out.samples.size(); ++i) {
        const double t = std::fmod(double(i) / out.rate, woof + gap);
        if (t >= woof) {
            out.samples[i] = 0.0f;
            continue;
        }
        phase += 2 * kPi * (420.0 - 240.0 * t / woof) / out.rate;
        const double envelope = std::min(1.0, t / 0.015) * std::exp(-t * 9.0);
        out.samples[i] = float(envelope * (0.45 * std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.2 * noise.next()));
    }
    return out;
}

bool write(const char* path, const std::string& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
    return bool(out) && !data.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_ogg OUT.ogg KIND\n");
        return 2;
    }
    const std::string kind = argv[2];
    std::string data;
    if (kind == "click" || kind == "menu_click" || kind == "idle_click") {
        const Mono m = kind == "click"        ? click(2100.0, 0.09, 0.5f)
                       : kind == "menu_click" ? click(1500.0, 0.11, 0.4f)
                                              : click(320.0, 0.14, 0.15f);
        data = OggWriter::encode(m.samples, 1, m.rate, 0.4f);
    } else if (kind == "main_menu") {
        // A minor, F, C, E: a calm menu theme.
        data = OggWriter::encode(arpeggios(22050, {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {52, 56, 59}}, 0.25, 0.3f),
                                 2, 22050, 0.1f);
    } else if (kind == "location_01") {
        // D minor to G: a slower walk.
        data = OggWriter::encode(arpeggios(22050, {{50, 53, 57}, {55, 59, 62}, {50, 53, 57}, {48, 52, 55}}, 0.35, 0.28f),
                                 2, 22050, 0.1f);
    } else if (kind == "location_02") {
        // F, B flat, C, F: a brighter evening theme.
        data = OggWriter::encode(arpeggios(22050, {{53, 57, 60}, {58, 62, 65}, {48, 52, 55}, {53, 57, 60}}, 0.3, 0.28f),
                                 2, 22050, 0.1f);
    } else if (kind == "crickets") {
        data = OggWriter::encode(crickets(22050, 6.0), 2, 22050, 0.1f);
    } else if (kind == "wind") {
        data = OggWriter::encode(wind(22050, 8.0), 2, 22050, 0.1f);
    } else if (kind == "voice_hint1" || kind == "voice_hint2") {
        const Mono m = kind == "voice_hint1" ? murmur(150.0, 14, 7u) : murmur(135.0, 12, 31u);
        data = OggWriter::encode(m.samples, 1, m.rate, 0.2f);
    } else if (kind == "voice_intro" || kind == "voice_outro") {
        // The narrator of the cut scenes, longer than the hints.
        const Mono m = kind == "voice_intro" ? murmur(120.0, 24, 11u) : murmur(110.0, 18, 5u);
        data = OggWriter::encode(m.samples, 1, m.rate, 0.2f);
    } else if (kind == "cut_scene_wind") {
        data = OggWriter::encode(wind(22050, 10.0), 2, 22050, 0.1f);
    } else if (kind == "item_drop") {
        const Mono m = click(180.0, 0.2, 0.3f);
        data = OggWriter::encode(m.samples, 1, m.rate, 0.4f);
    } else if (kind == "hob_obj_found") {
        data = OggWriter::encode(found(), 2, 22050, 0.3f);
    } else if (kind == "hob_penalty") {
        const Mono m = penalty();
        data = OggWriter::encode(m.samples, 1, m.rate, 0.3f);
    } else if (kind == "spin_part" || kind == "place_part") {
        // The bill puzzle: a paper flick when a piece turns, a soft tap when
        // it is laid down.
        const Mono m = kind == "spin_part" ? click(900.0, 0.07, 0.3f) : click(250.0, 0.12, 0.35f);
        data = OggWriter::encode(m.samples, 1, m.rate, 0.4f);
    } else if (kind == "place_part_correct") {
        // G major rising: a piece found its place.
        data = OggWriter::encode(arpeggios(22050, {{67, 71, 74}}, 0.12, 0.3f), 2, 22050, 0.1f);
    } else if (kind == "logo_chime") {
        // C major rising once: the studio picture's chime.
        data = OggWriter::encode(arpeggios(22050, {{60, 64, 67}, {72, 76, 79}}, 0.18, 0.3f), 2, 22050, 0.1f);
    } else if (kind == "inv_show" || kind == "inv_hide" || kind == "journal_page_turn" ||
               kind == "journal_switch_button") {
        // The interface's flicks: the inventory bar sliding up and down, a
        // journal page turning and a journal tab switched.
        const Mono m = kind == "inv_show"            ? click(700.0, 0.1, 0.25f)
                       : kind == "inv_hide"          ? click(500.0, 0.1, 0.25f)
                       : kind == "journal_page_turn" ? click(1200.0, 0.16, 0.6f)
                                                     : click(1700.0, 0.06, 0.3f);
        data = OggWriter::encode(m.samples, 1, m.rate, 0.4f);
    } else if (kind == "message_box_appear" || kind == "congratulation_message_box" || kind == "add_thing" ||
               kind == "open_journal" || kind == "reactive" || kind == "tutorial") {
        // The interface's short chords: a box or a tutorial appearing, a
        // reward, an item or a record added, the journal opened, a remark.
        const std::vector<std::vector<int>> chords =
            kind == "message_box_appear"           ? std::vector<std::vector<int>>{{62, 66, 69}}
            : kind == "congratulation_message_box" ? std::vector<std::vector<int>>{{60, 64, 67}, {65, 69, 72}, {67, 71, 74}}
            : kind == "add_thing"                  ? std::vector<std::vector<int>>{{72, 76, 79}}
            : kind == "open_journal"               ? std::vector<std::vector<int>>{{57, 60, 64}}
            : kind == "reactive"                   ? std::vector<std::vector<int>>{{69, 72, 76}}
                                                   : std::vector<std::vector<int>>{{64, 67, 71}};
        data = OggWriter::encode(arpeggios(22050, chords, 0.12, 0.25f), 2, 22050, 0.1f);
    } else if (kind == "reel_hum") {
        // A projector's soft rush under the logo reel.
        data = OggWriter::encode(wind(22050, 2.5), 2, 22050, 0.1f);
    } else if (kind.rfind("board_", 0) == 0) {
        data = boardGame(kind.substr(6));
        if (data.empty()) {
            std::fprintf(stderr, "make_ogg: unknown kind \"%s\"\n", kind.c_str());
            return 2;
        }
    } else if (kind.size() == 6 && kind.compare(0, 5, "bark_") == 0 && kind[5] >= '1' && kind[5] <= '6') {
        // The barking dog's barks for distances 1 to 6: the nearer the dog,
        // the more woofs (6 beside it, 1 at distance 6), as its bark
        // pictures draw more arcs.
        const Mono m = barks(7 - (kind[5] - '0'));
        data = OggWriter::encode(m.samples, 1, m.rate, 0.4f);
    } else if (kind == "default") {
        data = OggWriter::encode(chime(), 2, 22050, 0.1f);
    } else {
        std::fprintf(stderr, "make_ogg: unknown kind \"%s\"\n", kind.c_str());
        return 2;
    }
    if (!write(argv[1], data)) {
        std::fprintf(stderr, "make_ogg: can't write \"%s\"\n", argv[1]);
        return 1;
    }
    return 0;
}
