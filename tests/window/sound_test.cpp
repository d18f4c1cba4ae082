// The synthesized sounds, the mixer and what the audio model hands a device, heard as numbers.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio.h"
#include "engine/audio_device.h"
#include "engine/backends/sdl_gles/sound_mixer.h"
#include "engine/scene.h"
#include "tests/engine/engine_test_support.h"

namespace {

using engine::gles::clip_kind;

// Checks sound without a sound card: names are turned into clip kinds, kinds into samples, and the
// mixer's output is measured as numbers. A mixer test fills an audio frame, passes it to update
// and then renders, and rendering is what moves the mixer's time on. Glides, fades and clip ends
// therefore need samples rendered before they can be checked. The last test covers the step before
// the mixer, where the tracker turns the state of a scene's audio sources into such frames.
constexpr int rate = 48000;

// Mean square of the next stretch of stereo output: a steady 0.5 gives 0.25. It also moves the
// mixer on by that many frames, so tests call it and drop the result just to let time pass. The
// count must be above zero, or the mean divides by zero.
float energy(engine::gles::sound_mixer& m, int frames) {
    std::vector<float> buf(static_cast<std::size_t>(frames) * 2);
    m.render(buf.data(), frames);
    double e = 0;
    for (float v : buf) e += static_cast<double>(v) * v;
    return static_cast<float>(e / static_cast<double>(buf.size()));
}

TEST(ClipNames, ExactNamesThenWordsInsideOthers) {
    struct row {
        const char* name;
        std::optional<clip_kind> kind;
    };
    // Case does not matter, and longer names are matched by a word inside them. The pairs with
    // door in them matter most: door_beep is the beep, while bus_door and door_hiss are the bus's
    // door. A name with no known word gives no kind at all rather than a default.
    const row rows[] = {
        {"horn", clip_kind::horn},         {"Horn2", clip_kind::horn},          {"door_beep", clip_kind::door_beep},
        {"beepsound", clip_kind::door_beep}, {"ButtonSound", clip_kind::button_click}, {"NotMoneySound", clip_kind::refusal},
        {"BuySound", clip_kind::purchase}, {"clipSucces", clip_kind::purchase}, {"clipLost", clip_kind::refusal},
        {"menu_music", clip_kind::music},  {"Rain", clip_kind::rain},           {"AlarmSound", clip_kind::alarm},
        {"engine", clip_kind::engine},     {"wind", std::nullopt},              {"", std::nullopt},
        {"crash", clip_kind::crash},       {"HardImpact", clip_kind::crash},    {"WallScrape", clip_kind::scrape},
        {"bus_door", clip_kind::bus_door}, {"door_hiss", clip_kind::bus_door},  {"city", clip_kind::city},
        {"AmbientTown", clip_kind::city},  {"tyre_squeal", clip_kind::tyre_squeal}, {"SkidSound", clip_kind::tyre_squeal},
    };
    for (auto& r : rows) EXPECT_EQ(engine::gles::clip_for_name(r.name), r.kind) << r.name;
}

// Every clip a scene names (an audio source's clip, or a component's sound field) is made by the
// mixer: a name it does not know would play as silence. Fields that name scene objects are skipped.
TEST(ClipNames, EveryClipTheScenesNameHasASound) {
    namespace fs = std::filesystem;
    // Searched for anywhere in a field's name and in either case, so a field such as clipLost is
    // found as well as a plain clip.
    const std::regex clip_field("sound|clip", std::regex::icase);
    int checked = 0;
    for (auto& entry : fs::directory_iterator(fs::path(DRIVESIM_TEST_DIR) / "../assets/scenes")) {
        if (entry.path().extension() != ".json" || entry.path().filename() == "build_list.json") continue;
        std::ifstream in(entry.path());
        auto scene = nlohmann::json::parse(in);
        // Both sets are filled by the whole walk before any clip is judged, because a field may
        // name an object that appears later in the scene.
        std::set<std::string> object_names, clips;
        // A std::function rather than a plain lambda, so that the body can call itself by name.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
            if (j.is_object()) {
                if (auto n = j.find("name"); n != j.end() && n->is_string()) object_names.insert(n->get<std::string>());
                for (auto& [k, v] : j.items()) {
                    if (std::regex_search(k, clip_field)) {
                        if (v.is_string()) clips.insert(v.get<std::string>());
                        if (v.is_array())
                            for (auto& x : v)
                                if (x.is_string()) clips.insert(x.get<std::string>());
                    }
                    // Done for matching fields too, so objects nested inside them are searched. A
                    // plain string or number falls through the walk without effect.
                    walk(v);
                }
            } else if (j.is_array()) {
                for (auto& x : j) walk(x);
            }
        };
        walk(scene);
        for (auto& c : clips) {
            // A name shared with an object counts as a reference to it, and one with a slash is
            // not treated as a clip name either.
            if (c.empty() || c.find('/') != std::string::npos || object_names.count(c)) continue;
            EXPECT_TRUE(engine::gles::clip_for_name(c).has_value()) << entry.path().filename() << ": " << c;
            ++checked;
        }
    }
    // Keeps the test from passing on nothing, for instance if the fields were renamed and no clip
    // was found. A clip named in two scenes counts twice.
    EXPECT_GT(checked, 20);
}

TEST(ClipNames, ShopSoundsAreTheirOwn) {
    struct row {
        const char* name;
        clip_kind kind;
    };
    // The refusals hold words that could pull them elsewhere: not_buying must not become a
    // purchase because of the buy in it, while part_buy must.
    const row rows[] = {{"spray", clip_kind::spray},       {"fit_0", clip_kind::fit},         {"part_fit_1", clip_kind::fit},
                        {"repair", clip_kind::fit},        {"not_buying", clip_kind::refusal}, {"not_money", clip_kind::refusal},
                        {"part_buy", clip_kind::purchase}, {"park_lost", clip_kind::refusal}};
    for (auto& r : rows) EXPECT_EQ(engine::gles::clip_for_name(r.name), r.kind) << r.name;
}

TEST(Synthesis, EveryClipSoundsWithinRangeForItsLength) {
    struct row {
        clip_kind kind;
        float min_s, max_s;
    };
    const row rows[] = {{clip_kind::horn, 0.3f, 1.5f},     {clip_kind::door_beep, 0.1f, 1},  {clip_kind::button_click, 0.01f, 0.2f},
                        {clip_kind::refusal, 0.1f, 1},     {clip_kind::purchase, 0.2f, 1.5f}, {clip_kind::rain, 1, 10},
                        {clip_kind::alarm, 0.5f, 5},       {clip_kind::music, 2, 20},       {clip_kind::crash, 0.5f, 2},
                        {clip_kind::scrape, 1, 5},         {clip_kind::bus_door, 0.4f, 1.5f}, {clip_kind::gear_shift, 0.05f, 0.3f},
                        {clip_kind::tyre_squeal, 1, 5},
                        {clip_kind::spray, 0.5f, 2},       {clip_kind::fit, 0.2f, 1}};
    for (auto& r : rows) {
        auto s = engine::gles::synthesize(r.kind, rate);
        // One sample per step of time, unlike the mixer's stereo output, so 24000 samples are half
        // a second.
        float seconds = static_cast<float>(s.size()) / rate;
        EXPECT_GE(seconds, r.min_s) << static_cast<int>(r.kind);
        EXPECT_LE(seconds, r.max_s) << static_cast<int>(r.kind);
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.5f) << static_cast<int>(r.kind);
        // Together with the lower bound this keeps the clips at a similar level, with room left
        // below full scale at 1.
        EXPECT_LE(peak, 0.81f) << static_cast<int>(r.kind);
    }
}

TEST(Mixer, OneShotsFollowTheGlobalVolumeAndTheListenersPause) {
    // Each call has a mixer of its own, so no voice left from an earlier volume adds to the next
    // measurement.
    auto heard = [](float volume, bool paused) {
        engine::gles::sound_mixer m(rate);
        engine::audio_frame f;
        f.master_volume = volume;
        f.listener_paused = paused;
        f.started = {"horn"};
        m.update(f);
        return energy(m, 4800);
    };
    float full = heard(1, false);
    EXPECT_GT(full, 0.01f);
    // Energy goes with the square of the amplitude, so 0.5 times 0.5 leaves 0.25. The tolerance
    // accepts from 0.17 to 0.33 of the full energy.
    EXPECT_NEAR(heard(0.5f, false), full * 0.25f, full * 0.08f) << "half the volume, a quarter of the energy";
    EXPECT_EQ(heard(0, false), 0);
    EXPECT_EQ(heard(1, true), 0);
}

TEST(Mixer, LoopPlaysWhileItsSourceDoesAndFadesOutAfter) {
    engine::gles::sound_mixer m(rate);
    engine::audio_frame f;
    f.loops = {{1, "rain", 1.0f}};
    m.update(f);
    EXPECT_GT(energy(m, 48000 * 5), 0.001f) << "past the clip's length, still raining";
    EXPECT_EQ(m.voices(), 1u);
    // A frame that no longer lists the loop starts its fade. The voice is counted only after a
    // tenth of a second has been rendered, since the fade runs in the samples.
    m.update({});
    energy(m, 4800);
    EXPECT_EQ(m.voices(), 0u);
    EXPECT_EQ(energy(m, 4800), 0);
}

TEST(Mixer, EngineNoteFollowsTheRpm) {
    engine::gles::sound_mixer m(rate);
    engine::audio_frame f;
    f.engine_rpm = 3000;
    m.update(f);
    // The pitch glides towards its target while samples are rendered, so a second passes before it
    // is read.
    energy(m, 48000);
    // 3000 rpm is 50 turns a second, and a four-stroke engine with four cylinders fires twice a
    // turn, which gives 100.
    EXPECT_NEAR(m.engine_pitch(), 100, 1) << "four cylinders at 3000 rpm fire 100 times a second";
    f.engine_rpm = 6000;
    m.update(f);
    energy(m, 48000);
    EXPECT_NEAR(m.engine_pitch(), 200, 2);
    m.update({});
    energy(m, 4800);
    EXPECT_EQ(m.engine_pitch(), 0) << "no vehicle, no engine";
}

// The city's hum is a bed under the other sounds: quieter than they are, but never silent.
TEST(Synthesis, TheCityHumIsQuietButThere) {
    auto s = engine::gles::synthesize(clip_kind::city, rate);
    EXPECT_GE(static_cast<float>(s.size()) / rate, 4);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.2f);
    // Below the 0.5 that the other clips must exceed, which is why the city has a test of its own
    // instead of a row in that table.
    EXPECT_LE(peak, 0.41f);
}

// The fundamental of what the mixer puts out, found in the samples themselves: the shortest lag
// whose autocorrelation comes near the best one (longer lags repeat the period).
float heard_pitch(engine::gles::sound_mixer& m) {
    const int n = rate / 2;
    std::vector<float> buf(static_cast<std::size_t>(n) * 2);
    m.render(buf.data(), n);
    std::vector<float> mono(static_cast<std::size_t>(n));
    // The left channel alone is enough to find the period.
    for (int i = 0; i < n; ++i) mono[static_cast<std::size_t>(i)] = buf[static_cast<std::size_t>(2 * i)];
    // Lags of 96 to 2400 samples, so pitches from 500 Hz down to 20 Hz can be found. Anything
    // outside that range is missed or read as another pitch.
    const int shortest = rate / 500, longest = rate / 20;
    std::vector<double> r(static_cast<std::size_t>(longest) + 1);
    double best = 0;
    for (int lag = shortest; lag <= longest; ++lag) {
        double sum = 0;
        // Longer lags add up fewer products, 21600 instead of 24000 at the longest, which leans
        // the result slightly towards the shorter period.
        for (int i = 0; i + lag < n; ++i) sum += static_cast<double>(mono[static_cast<std::size_t>(i)]) * mono[static_cast<std::size_t>(i + lag)];
        r[static_cast<std::size_t>(lag)] = sum;
        best = std::max(best, sum);
    }
    // A second pass, since the best sum is known only after the first. A 100 Hz note matches at
    // 480, 960 and 1440 samples, and stopping at the first gives 48000 / 480 = 100. The 0.9 can be
    // met just before the peak, so the reading may come out a little high.
    for (int lag = shortest; lag <= longest; ++lag)
        if (best > 0 && r[static_cast<std::size_t>(lag)] >= 0.9 * best) return static_cast<float>(rate) / static_cast<float>(lag);
    // Reached when no lag has a positive sum, as with silence.
    return 0;
}

engine::audio_frame driving(float rpm, float load, int gear, float slip = 0) {
    engine::audio_frame f;
    f.engine_rpm = rpm;
    f.engine_load = load;
    f.gear = gear;
    f.tyre_slip = slip;
    return f;
}

TEST(Mixer, TheRenderedEngineNoteRisesWithTheRpmAndGrowsWithTheLoad) {
    struct row {
        float rpm;
        float hz;
    };
    // The firing rate is the rpm divided by 30, so 1500 gives 50 and 4500 gives 150.
    const row rows[] = {{1500, 50}, {3000, 100}, {4500, 150}};
    float last = 0;
    for (auto& r : rows) {
        engine::gles::sound_mixer m(rate);
        m.update(driving(r.rpm, 0.5f, 1));
        energy(m, rate);  // the note glides to its pitch first
        float hz = heard_pitch(m);
        EXPECT_NEAR(hz, r.hz, r.hz * 0.05f) << r.rpm << " rpm";
        EXPECT_GT(hz, last) << "pitch rises with rpm";
        last = hz;
    }
    // The first second is rendered and dropped so that the glide does not colour the half second
    // measured. Rpm and gear stay the same, leaving the load as the only difference.
    auto loudness = [](float load) {
        engine::gles::sound_mixer m(rate);
        m.update(driving(3000, load, 2));
        energy(m, rate);
        return energy(m, rate / 2);
    };
    float idle = loudness(0), hard = loudness(1);
    EXPECT_GT(idle, 0.001f) << "off the throttle the engine is still heard";
    EXPECT_GT(hard, idle * 1.5f) << "full throttle is louder";
}

TEST(Mixer, AGearChangeClunksOnceAndTheFirstGearSeenDoesNot) {
    engine::gles::sound_mixer m(rate);
    m.update(driving(3000, 1, 1));
    EXPECT_EQ(m.voices(), 0u) << "the gear the vehicle starts in is no change";
    // Lets the note settle, so that the steady level is not taken during its rise.
    energy(m, rate / 2);
    float steady = energy(m, rate / 10);
    // Rpm and load are unchanged, so the new voice and the different level can only come from the
    // gear.
    m.update(driving(3000, 1, 2));
    EXPECT_EQ(m.voices(), 1u) << "the clunk";
    float shifting = energy(m, rate / 10);
    EXPECT_NE(shifting, steady) << "the note dips while the clutch is out";
    m.update(driving(3000, 1, 2));
    EXPECT_EQ(m.voices(), 1u) << "the same gear again is no second clunk";
    // A second outlasts the clunk, whose clip is held to 0.3 seconds at most in the synthesis
    // test.
    energy(m, rate);
    EXPECT_EQ(m.voices(), 0u);
    // A frame without an engine makes the mixer forget the gear, so going from 2 to 3 across it is
    // no change.
    m.update({});
    m.update(driving(3000, 1, 3));
    EXPECT_EQ(m.voices(), 0u) << "a vehicle driven anew starts without a change";
}

TEST(Mixer, TyresSquealOnlyWhileTheySlide) {
    struct row {
        float slip;
        bool squeals;
    };
    // Light slip of 0.1 must stay silent, so squealing begins somewhere above that and no later
    // than 0.5.
    const row rows[] = {{0, false}, {0.1f, false}, {0.5f, true}, {1, true}};
    float last = 0;
    for (auto& r : rows) {
        engine::gles::sound_mixer m(rate);
        engine::audio_frame f;
        f.tyre_slip = r.slip;
        m.update(f);
        float e = energy(m, rate / 4);
        EXPECT_EQ(m.squeal_level() > 0, r.squeals) << r.slip;
        EXPECT_EQ(e > 0, r.squeals) << r.slip;
        // Not strictly greater, because the first two rows are both silent.
        EXPECT_GE(e, last) << "harder slides squeal louder";
        last = e;
    }
    engine::gles::sound_mixer paused(rate);
    engine::audio_frame f;
    f.tyre_slip = 1;
    f.listener_paused = true;
    paused.update(f);
    EXPECT_EQ(energy(paused, rate / 4), 0) << "nothing while the listener is paused";
}

class AudioTracker : public enginetest::engine_fixture {};

TEST_F(AudioTracker, EachStartReachesTheDeviceOnceAndLoopsAreNoOneShots) {
    ASSERT_TRUE(start_scene(R"({"objects": [
        {"name": "Rain", "components": [{"type": "AudioSource", "clip": "rain", "loop": true, "volume": 0.5}]},
        {"name": "Door", "components": [{"type": "AudioSource", "clip": "door_beep"}]}]})"));
    engine::audio_tracker t;
    EXPECT_TRUE(t.next(rt()).started.empty());
    auto* rain = scene().find("Rain")->get_component<engine::audio_source>();
    auto* door = scene().find("Door")->get_component<engine::audio_source>();
    rain->play();
    // Started twice before the tracker looks, and both starts must be reported: equal names are
    // not merged.
    door->play_one_shot("horn");
    door->play_one_shot("horn");
    rt().audio().volume = 0.8f;
    auto f = t.next(rt());
    EXPECT_EQ(f.started, (std::vector<std::string>{"horn", "horn"}));
    ASSERT_EQ(f.loops.size(), 1u);
    EXPECT_EQ(f.loops[0].clip, "rain");
    // The source's 0.5 times the global 0.8. A loop's volume arrives with the global volume
    // already in it, while the master volume is also passed on by itself.
    EXPECT_FLOAT_EQ(f.loops[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(f.master_volume, 0.8f);

    // Starts are handed over once and then gone, but a loop is listed in every frame for as long
    // as it plays. The mixer relies on that, since a loop missing from a frame fades out.
    auto again = t.next(rt());
    EXPECT_TRUE(again.started.empty());
    ASSERT_EQ(again.loops.size(), 1u);
    // A muted loop stays in the list at volume 0, so it keeps playing unheard; only stopping it
    // takes it out.
    rain->mute = true;
    EXPECT_FLOAT_EQ(t.next(rt()).loops[0].volume, 0);
    rain->stop();
    EXPECT_TRUE(t.next(rt()).loops.empty());
}

}  // namespace
