/*
 * Builds short mono clips from formulas, picks one for a clip name, and mixes the playing voices
 * into interleaved stereo floats. The constructor fills the bank of clips, and voices then point
 * into it rather than holding samples of their own. update turns a frame of game audio into new
 * voices and target gains, rates and load; render moves the current values towards those targets
 * sample by sample and sums the result. The two share their state under one mutex, so they may run
 * on different threads. The engine note has no clip in the bank: render makes it live from the
 * values update leaves.
 */
#include "engine/backends/sdl_gles/sound_mixer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/log.h"
#include "engine/math.h"

namespace engine::gles {

namespace {

// When this many one-shots are sounding, the oldest is dropped to make room for the next.
constexpr std::size_t max_one_shots = 24;
// Scales the one-shot volume for the engine when no looping engine source gives a volume of its
// own.
constexpr float engine_level = 0.3f;
constexpr float squeal_level_max = 0.4f;
constexpr float squeal_from = 0.15f;  // tyre slip below this is quiet grip
// Read twice: update turns it into a countdown in samples and render into the length that
// countdown is divided by. The two must agree, or the dip would not start at full level.
constexpr float shift_dip_seconds = 0.18f;
// Gains glide over about 20 ms so starts and stops do not click.
constexpr float glide_seconds = 0.02f;

struct named {
    const char* word;
    clip_kind kind;
};
// Tried before the word search, because some of these names would be misread there: "bus_door"
// contains "door" and would become a door beep, and "gear_shift" contains none of the words.
constexpr named exact[] = {
    {"horn", clip_kind::horn},         {"door_beep", clip_kind::door_beep}, {"button_click", clip_kind::button_click},
    {"refusal", clip_kind::refusal},   {"purchase", clip_kind::purchase},   {"rain", clip_kind::rain},
    {"alarm", clip_kind::alarm},       {"music", clip_kind::music},         {"engine", clip_kind::engine},
    {"crash", clip_kind::crash},       {"scrape", clip_kind::scrape},       {"bus_door", clip_kind::bus_door},
    {"city", clip_kind::city},         {"gear_shift", clip_kind::gear_shift}, {"tyre_squeal", clip_kind::tyre_squeal},
    {"spray", clip_kind::spray},       {"fit", clip_kind::fit},
};
// Words looked for inside other names, most telling first.
constexpr named words[] = {
    {"crash", clip_kind::crash},    {"impact", clip_kind::crash},    {"scrape", clip_kind::scrape},
    {"squeal", clip_kind::tyre_squeal}, {"skid", clip_kind::tyre_squeal}, {"ambien", clip_kind::city},
    {"city", clip_kind::city},      {"air_door", clip_kind::bus_door}, {"hiss", clip_kind::bus_door},
    {"horn", clip_kind::horn},      {"beep", clip_kind::door_beep},  {"door", clip_kind::door_beep},
    {"kapi", clip_kind::door_beep}, {"click", clip_kind::button_click}, {"button", clip_kind::button_click},
    {"notmoney", clip_kind::refusal}, {"no_money", clip_kind::refusal}, {"not_", clip_kind::refusal},
    {"refus", clip_kind::refusal},  {"spray", clip_kind::spray},     {"paint", clip_kind::spray},
    {"repair", clip_kind::fit},     {"fit", clip_kind::fit},
    {"lost", clip_kind::refusal},   {"fail", clip_kind::refusal},    {"buy", clip_kind::purchase},
    {"purchase", clip_kind::purchase}, {"succes", clip_kind::purchase}, {"coin", clip_kind::purchase},
    {"rain", clip_kind::rain},      {"alarm", clip_kind::alarm},     {"siren", clip_kind::alarm},
    {"music", clip_kind::music},    {"engine", clip_kind::engine},   {"motor", clip_kind::engine},
};

// A gain over time t in seconds: a straight rise over attack, 1 in the middle, a straight fall to
// 0 at length, and 0 after that. Before time 0 it goes negative, so callers with a gap between
// notes mute the gap themselves.
float envelope(float t, float length, float attack, float release) {
    if (t < attack) return t / attack;
    if (t > length - release) return std::max(0.0f, (length - t) / release);
    return 1;
}

// Scales the buffer so that its largest absolute sample equals peak. A silent buffer is left as it
// is, since there is nothing to divide by.
void normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

}  // namespace

// Matches without regard to case: first the whole name, then a known word anywhere inside it. An
// empty or unrecognised name gives nullopt.
std::optional<clip_kind> clip_for_name(std::string_view name) {
    std::string n(name);
    // The cast matters for bytes above 127: tolower is undefined for a negative char.
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& e : exact)
        if (n == e.word) return e.kind;
    if (n == "door beep" || n == "button click") return n == "door beep" ? clip_kind::door_beep : clip_kind::button_click;
    // The first row that matches wins, so order decides: "air_door_open" reaches "air_door" and
    // becomes the bus door before the plain "door" row can claim it.
    for (auto& w : words)
        if (n.find(w.word) != std::string::npos) return w.kind;
    return std::nullopt;
}

// Returns one channel at rate samples a second; rate must be positive. The same kind and rate give
// the same samples on each call, because the noise starts from a fixed seed. The levels inside a
// case matter only relative to each other, as the result is normalised before it is returned.
std::vector<float> synthesize(clip_kind kind, int rate) {
    auto fr = static_cast<float>(rate);
    auto make = [&](float seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * fr)); };
    std::uint32_t seed = 987654321u;
    // Noise from -1 up to just under 1. The unsigned product wraps by design; the upper 24 bits, 0
    // to 16777215, fit a float exactly and are divided down to 0..2 before 1 is taken off.
    auto noise = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    };
    std::vector<float> s;
    switch (kind) {
        case clip_kind::horn: {
            s = make(0.7f);
            for (std::size_t i = 0; i < s.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                // Two detuned reeds, saturated into a brassy square.
                float v = std::tanh(3 * std::sin(2 * pi * 415 * t)) + std::tanh(3 * std::sin(2 * pi * 494 * t));
                s[i] = v * envelope(t, 0.7f, 0.01f, 0.06f);
            }
            break;
        }
        case clip_kind::door_beep: {
            s = make(0.42f);
            for (std::size_t i = 0; i < s.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                // Two beeps, 0 to 0.16 s and 0.24 to 0.40 s. local restarts the envelope for the
                // second one: t = 0.30 gives 0.06. Between 0.20 and 0.24 s local is negative, and
                // the zero in on keeps that part silent.
                float on = (t < 0.16f || (t > 0.24f && t < 0.40f)) ? 1.0f : 0.0f;
                float local = t < 0.2f ? t : t - 0.24f;
                s[i] = on * std::sin(2 * pi * 1046 * t) * envelope(local, 0.16f, 0.005f, 0.02f);
            }
            break;
        }
        case clip_kind::button_click: {
            s = make(0.04f);
            for (std::size_t i = 0; i < s.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                // The decay is down to about a thousandth by the end of the 40 ms, so the click
                // needs no separate fade.
                s[i] = (0.6f * std::sin(2 * pi * 2200 * t) + 0.4f * noise()) * std::exp(-t / 0.006f);
            }
            break;
        }
        case clip_kind::refusal: {
            s = make(0.4f);
            for (std::size_t i = 0; i < s.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                // Two falling notes with a 20 ms gap; as in the door beep, local restarts the
                // envelope and on mutes the gap, where local is negative.
                float f = t < 0.18f ? 311 : 233;
                float local = t < 0.18f ? t : t - 0.2f;
                float on = (t < 0.18f || t > 0.2f) ? 1.0f : 0.0f;
                s[i] = on * std::tanh(2 * std::sin(2 * pi * f * t)) * envelope(local, 0.18f, 0.005f, 0.03f);
            }
            break;
        }
        case clip_kind::purchase: {
            s = make(0.7f);
            const float notes[] = {659.3f, 880.0f, 1318.5f};
            for (std::size_t i = 0; i < s.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                float v = 0;
                // The notes start 80 ms apart and ring on over one another. u is the time since a
                // note's own start, so each begins at phase zero, with a 3 ms ramp against a
                // click.
                for (int k = 0; k < 3; ++k) {
                    float start = 0.08f * static_cast<float>(k);
                    if (t < start) continue;
                    float u = t - start;
                    v += std::sin(2 * pi * notes[k] * u) * std::exp(-u / 0.18f) * std::min(1.0f, u / 0.003f);
                }
                s[i] = v;
            }
            break;
        }
        case clip_kind::rain: {
            s = make(4);
            float low = 0, band = 0;
            for (std::size_t i = 0; i < s.size(); ++i) {
                float n = noise();
                // Two one-pole low-pass filters on the same noise: low follows slowly and gives
                // the rumble, band follows faster, and their difference leaves the middle of the
                // spectrum.
                low += 0.08f * (n - low);
                band += 0.5f * (n - band);
                // A drop is a single-sample spike. noise() passes 0.9995 about once in 4000
                // samples, which is some 12 drops a second at 48000 Hz; the count goes up with the
                // sample rate.
                float drop = (noise() > 0.9995f) ? 1.0f : 0.0f;
                s[i] = 0.7f * low + 0.25f * (band - low) + drop;
            }
            // Fade the seam: the end blends into the start.
            std::size_t x = static_cast<std::size_t>(0.1f * fr);
            for (std::size_t i = 0; i < x; ++i) {
                float k = static_cast<float>(i) / static_cast<float>(x);
                s[s.size() - x + i] = s[s.size() - x + i] * (1 - k) + s[i] * k;
            }
            break;
        }
        case clip_kind::alarm: {
            s = make(2);
            double phase = 0;
            for (std::size_t i = 0; i < s.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                float sweep = 0.5f - 0.5f * std::cos(2 * pi * t);  // one rise and fall a second
                // With a moving pitch the phase has to be summed step by step; multiplying the
                // current frequency by t would bend the pitch wrongly. The sweep runs 650 to 1200
                // Hz and averages 925, so two seconds hold 1850 whole cycles and the clip loops
                // without a blended seam.
                phase += 2 * pi * (650 + 550 * sweep) / fr;
                s[i] = std::tanh(2.5f * static_cast<float>(std::sin(phase)));
            }
            break;
        }
        case clip_kind::music: {
            s = make(8);
            // Four bars of a slow arpeggio over C, A minor, F and G.
            const float chords[4][3] = {{261.6f, 329.6f, 392.0f}, {220.0f, 261.6f, 329.6f}, {174.6f, 220.0f, 261.6f}, {196.0f, 246.9f, 293.7f}};
            for (std::size_t i = 0; i < s.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                // Two seconds a bar and a quarter second a note. The note count runs on across bar
                // lines: t = 2.6 is bar 1, tenth quarter, 10 % 3 = 1, so 261.6 Hz, 0.1 s into its
                // decay. The pad holds the bar's whole chord an octave lower.
                int bar = static_cast<int>(t / 2) % 4;
                float beat = std::fmod(t, 0.25f);
                int step = static_cast<int>(t / 0.25f) % 3;
                float f = chords[bar][step];
                float pad = 0;
                for (float c : chords[bar]) pad += std::sin(2 * pi * c * 0.5f * t);
                s[i] = 0.5f * std::sin(2 * pi * f * t) * std::exp(-beat / 0.12f) + 0.12f * pad;
            }
            break;
        }
        case clip_kind::crash: {
            // A thump of the body, a burst of crumpling noise, and glass and metal ringing out.
            s = make(1.1f);
            float low = 0;
            for (std::size_t i = 0; i < s.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                float n = noise();
                low += 0.15f * (n - low);
                // Because t is also inside the bracket, the pitch heard falls twice as fast as it
                // reads: 70 - 60t Hz, or about 63 Hz after 0.12 s.
                float thump = std::sin(2 * pi * (70 - 30 * t) * t) * std::exp(-t / 0.12f);
                float crumple = (0.6f * low + 0.4f * n) * std::exp(-t / 0.25f);
                float ring = (std::sin(2 * pi * 1830 * t) + std::sin(2 * pi * 2770 * t)) * 0.15f * std::exp(-t / 0.35f);
                // The threshold rises from 0.995 towards 0.997, so splinters come thicker just
                // after the hit and thin out. A second draw sets the size and sign of each one.
                float tinkle = noise() > 0.997f - 0.002f * std::exp(-t / 0.3f) ? noise() * std::exp(-t / 0.5f) : 0.0f;
                s[i] = (1.2f * thump + crumple + ring + tinkle) * std::min(1.0f, t / 0.002f);
            }
            break;
        }
        case clip_kind::scrape: {
            // Metal dragged along concrete: a gritty hiss with a grinding whine that wanders.
            s = make(2);
            float band = 0, low = 0;
            double phase = 0;
            for (std::size_t i = 0; i < s.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                float n = noise();
                band += 0.35f * (n - band);
                low += 0.05f * (n - low);
                // The whine wanders between 490 and 750 Hz on a slow and a fast wobble, its phase
                // summed as in the alarm.
                phase += 2 * pi * (620 + 90 * std::sin(2 * pi * 1.5f * t) + 40 * std::sin(2 * pi * 7 * t)) / fr;
                float grit = noise() > 0.99f ? 0.8f * noise() : 0.0f;
                s[i] = 0.55f * (band - low) + 0.25f * static_cast<float>(std::sin(phase)) * (0.6f + 0.4f * n) + grit;
            }
            std::size_t x = static_cast<std::size_t>(0.1f * fr);
            for (std::size_t i = 0; i < x; ++i) {
                float k = static_cast<float>(i) / static_cast<float>(x);
                s[s.size() - x + i] = s[s.size() - x + i] * (1 - k) + s[i] * k;
            }
            break;
        }
        case clip_kind::bus_door: {
            // The bus door's air: a sharp release, then a hiss that dies as the leaves fold.
            s = make(0.9f);
            float prev = 0;
            for (std::size_t i = 0; i < s.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                float n = noise();
                float high = n - prev;  // a first difference: the hiss is all high end
                prev = n;
                // The leaves knock shut just as the hiss envelope reaches zero at 0.7 s. By then
                // 120 Hz has made 84 whole cycles, so the knock starts from zero rather than with
                // a jump.
                float clunk = t > 0.7f ? std::sin(2 * pi * 120 * t) * std::exp(-(t - 0.7f) / 0.03f) : 0.0f;
                s[i] = high * envelope(t, 0.7f, 0.004f, 0.45f) + 0.8f * clunk;
            }
            break;
        }
        case clip_kind::city: {
            // A town heard from the street: a low traffic rumble, cars passing now and then and a
            // far-off horn. It joins up end to start.
            s = make(8);
            float low = 0, mid = 0;
            const float passes[] = {1.2f, 3.9f, 6.1f};
            for (std::size_t i = 0; i < s.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                float n = noise();
                // Such a slow filter leaves very little of the noise, hence the factor of 3 on low
                // in the sum.
                low += 0.01f * (n - low);
                mid += 0.12f * (n - mid);
                float swell = 0;
                // A smooth bump around each passing car, down to about a third 0.63 s either side
                // of its peak. It lifts the middle band from 0.15 to about 0.65.
                for (float p : passes) swell += std::exp(-(t - p) * (t - p) / 0.4f);
                float horn = (t > 5.0f && t < 5.25f) ? 0.12f * std::tanh(3 * std::sin(2 * pi * 392 * t)) : 0.0f;
                s[i] = 3.0f * low + (0.15f + 0.5f * swell) * (mid - low) + horn;
            }
            std::size_t x = static_cast<std::size_t>(0.3f * fr);
            for (std::size_t i = 0; i < x; ++i) {
                float k = static_cast<float>(i) / static_cast<float>(x);
                s[s.size() - x + i] = s[s.size() - x + i] * (1 - k) + s[i] * k;
            }
            // Returns from inside the case: the normalise at the end of the function would bring
            // the halved level straight back from 0.4 to 0.8.
            normalise(s, 0.8f);
            for (float& v : s) v *= 0.5f;  // a bed under everything else, never in front of it
            return s;
        }
        case clip_kind::gear_shift: {
            // The clunk of the gearbox: a short low knock and a click.
            s = make(0.14f);
            for (std::size_t i = 0; i < s.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                s[i] = std::sin(2 * pi * 95 * t) * std::exp(-t / 0.03f) + 0.3f * noise() * std::exp(-t / 0.004f);
            }
            break;
        }
        case clip_kind::tyre_squeal: {
            // Rubber sliding on asphalt: a wavering high whine over a hiss.
            s = make(2);
            double phase = 0;
            float band = 0;
            for (std::size_t i = 0; i < s.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                // The whine wavers between 895 and 1065 Hz; the phase is summed so the changing
                // pitch leaves no breaks.
                phase += 2 * pi * (980 + 60 * std::sin(2 * pi * 3 * t) + 25 * std::sin(2 * pi * 11 * t)) / fr;
                float n = noise();
                band += 0.6f * (n - band);
                s[i] = static_cast<float>(std::sin(phase) + 0.35 * std::sin(2 * phase)) + 0.25f * band;
            }
            std::size_t x = static_cast<std::size_t>(0.1f * fr);
            for (std::size_t i = 0; i < x; ++i) {
                float k = static_cast<float>(i) / static_cast<float>(x);
                s[s.size() - x + i] = s[s.size() - x + i] * (1 - k) + s[i] * k;
            }
            break;
        }
        case clip_kind::spray: {
            // A paint can: two rattles of its ball, then the hiss of the spray, bright and breathy.
            s = make(1.1f);
            float low = 0, high = 0;
            for (std::size_t i = 0; i < s.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                float rattle = 0;
                for (float at : {0.0f, 0.12f})
                    if (t >= at) rattle += std::sin(2 * pi * 1900 * (t - at)) * std::exp(-(t - at) / 0.012f);
                float n = noise();
                low += 0.35f * (n - low);
                high = n - low;  // the hiss is the noise above a few kilohertz
                // The hiss waits until the rattles are over and its 0.8 s envelope closes at 1.1
                // s, the end of the clip. The filter above runs from the first sample, so it has
                // settled by then.
                float hiss = t < 0.3f ? 0.0f : high * envelope(t - 0.3f, 0.8f, 0.04f, 0.15f);
                s[i] = 0.7f * rattle + hiss;
            }
            break;
        }
        case clip_kind::fit: {
            // A part going on: a ratchet's three clicks and a low knock as it seats.
            s = make(0.45f);
            for (std::size_t i = 0; i < s.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                float v = 0;
                // Clicks at 0, 0.07 and 0.14 s, then the knock at 0.25 s; each is skipped until
                // its own time comes, since a negative u would make the decay grow instead.
                for (int k = 0; k < 3; ++k) {
                    float u = t - 0.07f * static_cast<float>(k);
                    if (u >= 0) v += (0.5f * std::sin(2 * pi * 3100 * u) + 0.5f * noise()) * std::exp(-u / 0.005f);
                }
                float u = t - 0.25f;
                if (u >= 0) v += std::sin(2 * pi * 120 * u) * std::exp(-u / 0.05f);
                s[i] = v;
            }
            break;
        }
        case clip_kind::engine: {
            // The engine is made live from the rpm; this is its idle, for a plain play of the clip.
            s = make(1);
            for (std::size_t i = 0; i < s.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                float v = 0;
                // Six harmonics of 30 Hz, each weaker by its number. One second holds whole cycles
                // of all six, so the clip can repeat without a step.
                for (int h = 1; h <= 6; ++h) v += std::sin(2 * pi * 30 * static_cast<float>(h) * t) / static_cast<float>(h);
                s[i] = v;
            }
            break;
        }
    }
    // The sums above can go well past 1 (the two horn reeds reach nearly 2), so this brings each
    // clip to the same peak.
    normalise(s, 0.8f);
    return s;
}

// A zero or negative rate falls back to 48000. The whole bank is made here, so later calls do no
// synthesis of clips. The engine is left out on purpose, and clip gives null for it.
sound_mixer::sound_mixer(int sample_rate) : rate_(sample_rate > 0 ? sample_rate : 48000) {
    for (clip_kind k : {clip_kind::horn, clip_kind::door_beep, clip_kind::button_click, clip_kind::refusal,
                        clip_kind::purchase, clip_kind::rain, clip_kind::alarm, clip_kind::music, clip_kind::crash,
                        clip_kind::scrape, clip_kind::bus_door, clip_kind::city, clip_kind::gear_shift,
                        clip_kind::tyre_squeal, clip_kind::spray, clip_kind::fit})
        bank_[k] = synthesize(k, rate_);
    // The squeal is one lasting loop at zero gain that update turns up and down. It must come
    // after the bank is filled, or its clip would be null.
    squeal_ = {clip(clip_kind::tyre_squeal), 0, 0, 0, true};
}

// The pointer leads into bank_, which nothing here changes after construction; voices keep such
// pointers for as long as they play.
const std::vector<float>* sound_mixer::clip(clip_kind k) {
    auto it = bank_.find(k);
    return it == bank_.end() ? nullptr : &it->second;
}

// Takes one frame of the game's audio state. It makes no sound itself: it adds voices and sets
// targets, and the next render acts on them.
void sound_mixer::update(const audio_frame& f) {
    std::lock_guard lock(mutex_);
    auto resolve = [&](const std::string& name) -> std::optional<clip_kind> {
        auto k = clip_for_name(name);
        // insert reports whether the name is new, so an unknown clip is logged once and not on
        // each frame. Empty names pass without a word.
        if (!k && !name.empty() && unknown_reported_.insert(name).second)
            debug_log::info("no sound is made for the clip \"" + name + "\"");
        return k;
    };
    float one_shot = f.one_shot_volume();
    for (auto& name : f.started) {
        auto k = resolve(name);
        // Engine clips are skipped because the live engine note stands in for them.
        if (!k || *k == clip_kind::engine || one_shot <= 0) continue;
        if (one_shots_.size() >= max_one_shots) one_shots_.erase(one_shots_.begin());
        // Gain and target start equal, so a one-shot keeps its attack and plays through at the
        // volume it started with.
        one_shots_.push_back({clip(*k), 0, one_shot, one_shot, false});
    }
    // Loops follow their sources: new ones start, gone ones fade out, volumes glide.
    std::set<std::uintptr_t> present;
    float engine_from_sources = 0;
    for (auto& l : f.loops) {
        auto k = resolve(l.clip);
        if (!k) continue;
        if (*k == clip_kind::engine) {
            // Several engine sources make one engine note, at the volume of the loudest.
            engine_from_sources = std::max(engine_from_sources, l.volume);
            continue;
        }
        present.insert(l.id);
        auto it = loops_.find(l.id);
        // A new loop starts at gain 0 and glides in. A source that comes back while its loop is
        // still fading finds the same voice and carries on from where it is.
        if (it == loops_.end()) it = loops_.emplace(l.id, voice{clip(*k), 0, 0, 0, true}).first;
        it->second.target = l.volume;
    }
    // Loops whose source has gone are kept here and removed by render once they have faded to
    // silence; erasing them at once would click.
    for (auto& [id, v] : loops_)
        if (!present.contains(id)) v.target = 0;

    // A negative rpm means no engine is reported, yet a looping engine source is enough to run
    // one, at an assumed 800 rpm. A source's volume also takes the place of the default level.
    bool running = f.engine_rpm >= 0 || engine_from_sources > 0;
    float level = engine_from_sources > 0 ? engine_from_sources : f.one_shot_volume() * engine_level;
    engine_target_load_ = engine::clamp01(f.engine_load);
    // Working hard is louder; idling off the throttle about half as loud.
    engine_target_gain_ = running ? level * (0.55f + 0.45f * engine_target_load_) : 0;
    // 3000 rpm gives 100 firings a second. 800 rpm gives 26.7, which the floor lifts to 28.
    float rpm = f.engine_rpm >= 0 ? f.engine_rpm : 800;
    // Four cylinders fire twice a turn; the floor keeps idle audible on small speakers.
    engine_target_hz_ = std::clamp(rpm / 60.0f * 2.0f, 28.0f, 420.0f);

    // A gear change: the gearbox clunks and the engine note dips while the clutch is out.
    if (running && f.gear != 0) {
        // gear_ is the last gear other than 0, and 0 when none has been seen since the engine
        // started. The first gear therefore makes no clunk, and going 1, 0, 2 counts as one
        // change, on reaching 2.
        if (gear_ != 0 && f.gear != gear_ && one_shot > 0) {
            if (one_shots_.size() >= max_one_shots) one_shots_.erase(one_shots_.begin());
            one_shots_.push_back({clip(clip_kind::gear_shift), 0, 0.6f * one_shot, 0.6f * one_shot, false});
            shift_dip_left_ = static_cast<int>(shift_dip_seconds * static_cast<float>(rate_));
        }
        gear_ = f.gear;
    } else if (!running) {
        gear_ = 0;
    }
    // Maps slip from 0.15..1 to 0..1. The square root brings the squeal in early: slip 0.3625
    // gives 0.25, then 0.5, so a target of 0.2 at full volume.
    float slip = engine::clamp01((f.tyre_slip - squeal_from) / (1 - squeal_from));
    squeal_.target = one_shot * squeal_level_max * std::sqrt(slip);
}

// Overwrites out, which must have room for two floats per frame, left and right alike. A negative
// frame count is taken as 0.
void sound_mixer::render(float* out, int frames) {
    std::lock_guard lock(mutex_);
    auto n = static_cast<std::size_t>(std::max(frames, 0));
    std::fill(out, out + n * 2, 0.0f);
    // The largest gain change per frame. At 48000 Hz it is 1/960, so going from 0 to 1 takes 960
    // frames.
    float glide = 1.0f / (glide_seconds * static_cast<float>(rate_));
    auto approach = [&](float& g, float target) {
        // Landing exactly on the target stops the gain from swinging around it, and makes the
        // comparisons with 0 further down reliable.
        if (std::fabs(target - g) <= glide) g = target;
        else g += target > g ? glide : -glide;
    };
    // Adds one voice to the buffer and moves its position and gain on. False means it has nothing
    // more to play: no samples, or a one-shot past its end. A loop wraps to its start instead.
    auto mix = [&](voice& v) {
        if (!v.samples || v.samples->empty()) return false;
        const auto& s = *v.samples;
        for (std::size_t i = 0; i < n; ++i) {
            if (v.position >= s.size()) {
                if (!v.loop) return false;
                v.position = 0;
            }
            approach(v.gain, v.target);
            float x = s[v.position++] * v.gain;
            out[2 * i] += x;
            out[2 * i + 1] += x;
        }
        return true;
    };
    std::erase_if(one_shots_, [&](voice& v) { return !mix(v); });
    // Goes on after the target drops to 0 until the gain gets there too. While silent the position
    // stands still, and the next squeal resumes from it.
    if (squeal_.target > 0 || squeal_.gain > 0) mix(squeal_);
    for (auto it = loops_.begin(); it != loops_.end();) {
        mix(it->second);
        // Both must be 0: a loop that has just been added also has zero gain, but its target is
        // above it.
        if (it->second.target == 0 && it->second.gain == 0) it = loops_.erase(it);
        else ++it;
    }
    if (engine_target_gain_ > 0 || engine_gain_ > 0) {
        // 0 marks a stopped engine. A start takes the target pitch at once rather than sweeping up
        // from nothing; the reset after the loop prepares the next start.
        if (engine_hz_ == 0) engine_hz_ = engine_target_hz_;
        const int dip_length = std::max(1, static_cast<int>(shift_dip_seconds * static_cast<float>(rate_)));
        for (std::size_t i = 0; i < n; ++i) {
            approach(engine_gain_, engine_target_gain_);
            // Pitch and load close 0.05 % of the gap each frame, a time constant of 2000 frames or
            // about 42 ms at 48000 Hz, so steps between updates are not heard.
            engine_hz_ += (engine_target_hz_ - engine_hz_) * 0.0005f;
            engine_load_ += (engine_target_load_ - engine_load_) * 0.0005f;
            // The phase counts in cycles, not radians. Taking off a whole cycle changes none of
            // the harmonics, as h is a whole number, and it keeps the value small and precise over
            // a long run.
            engine_phase_ += static_cast<double>(engine_hz_) / rate_;
            if (engine_phase_ > 1) engine_phase_ -= 1;
            auto p = static_cast<float>(engine_phase_);
            // Under load the upper harmonics come up and the exhaust gets rougher.
            float v = 0;
            // The power falls from 1.3 with no load to 0.8 at full load, which raises the sixth
            // harmonic from about 0.10 to 0.24.
            for (int h = 1; h <= 6; ++h)
                v += std::sin(2 * pi * p * static_cast<float>(h)) / std::pow(static_cast<float>(h), 1.3f - 0.5f * engine_load_);
            // The generator's state is a member, so the noise runs on from buffer to buffer
            // instead of repeating in each.
            noise_ = noise_ * 1664525u + 1013904223u;
            v += (0.12f + 0.18f * engine_load_) * (static_cast<float>(noise_ >> 8) / 8388608.0f - 1.0f);
            float dip = 1;
            // The countdown carries over between buffers. k runs from 1 down towards 0, so dip
            // starts at 1, reaches 0.4 at k = 0.5 and returns to 1. dip_length is at least 1,
            // which keeps the division valid at tiny rates.
            if (shift_dip_left_ > 0) {
                // Down to 40 % and back, a smooth notch.
                float k = static_cast<float>(shift_dip_left_--) / static_cast<float>(dip_length);
                dip = 1 - 0.6f * std::sin(pi * k);
            }
            float x = 0.45f * v * engine_gain_ * dip;
            out[2 * i] += x;
            out[2 * i + 1] += x;
        }
        if (engine_gain_ == 0) engine_hz_ = 0;
    }
    // Soft limiting: however many voices add up, the output stays within -1 to 1. Quiet sound is
    // barely touched (0.1 becomes 0.0997), while a sum of 2 comes out as 0.96.
    for (std::size_t i = 0; i < n * 2; ++i) out[i] = std::tanh(out[i]);
}

// Counts one-shots and loops, including loops still fading out; the squeal and the live engine are
// not in it.
std::size_t sound_mixer::voices() const {
    std::lock_guard lock(mutex_);
    return one_shots_.size() + loops_.size();
}

// The gain reached by the last render, which may still be gliding towards the target set by
// update.
float sound_mixer::squeal_level() const {
    std::lock_guard lock(mutex_);
    return squeal_.gain;
}

// The smoothed firing rate in Hz, not the rpm; 0 while the engine is silent.
float sound_mixer::engine_pitch() const {
    std::lock_guard lock(mutex_);
    return engine_gain_ > 0 ? engine_hz_ : 0;
}

}  // namespace engine::gles
