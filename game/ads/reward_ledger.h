#pragma once
// What rewarded videos owe, kept apart from the scenes. A video pays what the rewarded components
// of the scene offered when it started (money, a full tank), exactly once, when the SDK grants
// it, whatever scene is current then: the components that offered it may be long gone (the
// player left the scene while it played, or restarted it). Payments are made on the main thread,
// through the store of the current run.
//
// Main thread only. The SDK's events reach it through the run's main-thread queue.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/main_thread_queue.h"
#include "platform/ads/ad_event.h"
#include "platform/ads/rewarded_video_ad.h"

namespace engine {
class runtime;
}

namespace game {

// One reward, made when the video starts, so it holds nothing of the component that offered it.
using reward_payment = std::function<void(engine::runtime&)>;

class reward_ledger {
public:
    static reward_ledger& instance();

    // Shows the loaded video of ad and owes the payments for that showing. False (nothing owed)
    // when the SDK showed nothing.
    bool show(engine::runtime& rt, platform::rewarded_video_ad& ad, std::vector<reward_payment> payments);

    // The SDK's events, delivered on the main thread. A grant pays what its showing is owed, once:
    // a second delivery, or one for a video the game did not start, pays nothing. The close ends
    // the showing; a video closed before its grant is owed nothing more.
    void granted(const platform::video_showing& showing);
    void closed(const platform::video_showing& showing);

    // Showings started and neither granted nor closed yet.
    std::size_t owing() const { return owed_.size(); }

private:
    void listen(engine::runtime& rt, platform::rewarded_video_ad& ad);

    std::map<std::uint64_t, std::vector<reward_payment>> owed_;
    std::set<std::uint64_t> settled_;  // granted or closed: a late or repeated event finds it here
    // Listening to one SDK's rewarded object for one run; both change in tests, and a change
    // drops what the old pair owed, as its run (with its store) is gone.
    std::weak_ptr<const void> ad_token_;
    std::weak_ptr<engine::main_thread_queue> queue_;
    engine::liveness alive_;
    platform::ad_subscription rewarded_, closed_;
};

}  // namespace game
