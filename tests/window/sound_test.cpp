// The synthesized sounds, the mixer and what the audio model hands a device, heard as numbers.
#include <cmath>

#include "engine/audio.h"
#include "engine/audio_device.h"
#include "engine/backends/sdl_gles/sound_mixer.h"
#include "engine/scene.h"
#include "tests/engine/engine_test_support.h"

namespace {

using engine::gles::clip_kind;

constexpr int rate = 48000;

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
    const row rows[] = {
        {"horn", clip_kind::horn},         {"Horn2", clip_kind::horn},          {"door_beep", clip_kind::door_beep},
        {"beepsound", clip_kind::door_beep}, {"ButtonSound", clip_kind::button_click}, {"NotMoneySound", clip_kind::refusal},
        {"BuySound", clip_kind::purchase}, {"clipSucces", clip_kind::purchase}, {"clipLost", clip_kind::refusal},
        {"menu_music", clip_kind::music},  {"Rain", clip_kind::rain},           {"AlarmSound", clip_kind::alarm},
        {"engine", clip_kind::engine},     {"wind", std::nullopt},              {"", std::nullopt},
    };
    for (auto& r : rows) EXPECT_EQ(engine::gles::clip_for_name(r.name), r.kind) << r.name;
}

TEST(Synthesis, EveryClipSoundsWithinRangeForItsLength) {
    struct row {
        clip_kind kind;
        float min_s, max_s;
    };
    const row rows[] = {{clip_kind::horn, 0.3f, 1.5f},     {clip_kind::door_beep, 0.1f, 1},  {clip_kind::button_click, 0.01f, 0.2f},
                        {clip_kind::refusal, 0.1f, 1},     {clip_kind::purchase, 0.2f, 1.5f}, {clip_kind::rain, 1, 10},
                        {clip_kind::alarm, 0.5f, 5},       {clip_kind::music, 2, 20}};
    for (auto& r : rows) {
        auto s = engine::gles::synthesize(r.kind, rate);
        float seconds = static_cast<float>(s.size()) / rate;
        EXPECT_GE(seconds, r.min_s) << static_cast<int>(r.kind);
        EXPECT_LE(seconds, r.max_s) << static_cast<int>(r.kind);
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.5f) << static_cast<int>(r.kind);
        EXPECT_LE(peak, 0.81f) << static_cast<int>(r.kind);
    }
}

TEST(Mixer, OneShotsFollowTheGlobalVolumeAndTheListenersPause) {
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
    energy(m, 48000);
    EXPECT_NEAR(m.engine_pitch(), 100, 1) << "four cylinders at 3000 rpm fire 100 times a second";
    f.engine_rpm = 6000;
    m.update(f);
    energy(m, 48000);
    EXPECT_NEAR(m.engine_pitch(), 200, 2);
    m.update({});
    energy(m, 4800);
    EXPECT_EQ(m.engine_pitch(), 0) << "no vehicle, no engine";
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
    door->play_one_shot("horn");
    door->play_one_shot("horn");
    rt().audio().volume = 0.8f;
    auto f = t.next(rt());
    EXPECT_EQ(f.started, (std::vector<std::string>{"horn", "horn"}));
    ASSERT_EQ(f.loops.size(), 1u);
    EXPECT_EQ(f.loops[0].clip, "rain");
    EXPECT_FLOAT_EQ(f.loops[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(f.master_volume, 0.8f);

    auto again = t.next(rt());
    EXPECT_TRUE(again.started.empty());
    ASSERT_EQ(again.loops.size(), 1u);
    rain->mute = true;
    EXPECT_FLOAT_EQ(t.next(rt()).loops[0].volume, 0);
    rain->stop();
    EXPECT_TRUE(t.next(rt()).loops.empty());
}

}  // namespace
