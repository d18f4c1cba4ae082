/*
 * Turns the audio model into one frame per call by comparing it with what the last call saw: a
 * position in the played log and the set of looping sources.
 */
#include "engine/audio_device.h"

#include <map>

#include "engine/audio.h"
#include "engine/runtime.h"

namespace engine {

audio_frame audio_tracker::next(runtime& rt) {
    audio_frame f;
    const audio_state& a = rt.audio();
    f.master_volume = a.volume;
    f.listener_paused = a.paused;
    f.seconds = rt.time().unscaled_delta_time();

    std::set<std::uintptr_t> looping_now;
    std::multiset<std::string> loop_starts;  // play() of a looping source is logged too; it is no one-shot
    if (scene* s = rt.active_scene()) {
        for (audio_source* src : s->find_components<audio_source>()) {
            if (!src->enabled() || !src->loop || !src->is_playing()) continue;
            auto id = reinterpret_cast<std::uintptr_t>(src);
            looping_now.insert(id);
            if (!looping_.contains(id)) loop_starts.insert(src->clip);
            f.loops.push_back({id, src->clip, src->audible_volume()});
        }
    }
    // Replaced whole, so a source that stopped counts as a fresh start when it loops again.
    looping_ = std::move(looping_now);

    if (a.played.size() < seen_) seen_ = 0;  // someone cleared the record
    for (std::size_t i = seen_; i < a.played.size(); ++i) {
        const std::string& clip = a.played[i];
        // One entry is struck per start: two sources starting the same looping clip cancel two
        // entries, and a third goes out as a one-shot.
        if (auto it = loop_starts.find(clip); it != loop_starts.end()) {
            loop_starts.erase(it);
            continue;
        }
        f.started.push_back(clip);
    }
    seen_ = a.played.size();
    return f;
}

}  // namespace engine
