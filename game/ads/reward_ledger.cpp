#include "game/ads/reward_ledger.h"

#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/runtime.h"

namespace game {

reward_ledger& reward_ledger::instance() {
    static reward_ledger ledger;
    return ledger;
}

void reward_ledger::listen(engine::runtime& rt, platform::rewarded_video_ad& ad) {
    const auto queue = rt.main_thread().shared_from_this();
    const auto token = ad.events_token();
    const auto same = [](const auto& a, const auto& b) { return !a.owner_before(b) && !b.owner_before(a); };
    if (rewarded_ && !ad_token_.expired() && same(ad_token_, token) && queue_.lock() == queue) return;

    if (!owed_.empty())
        engine::debug_log::warning("rewarded videos: " + std::to_string(owed_.size()) +
                                   " showing(s) of an ad SDK or run that is gone are owed nothing");
    owed_.clear();
    settled_.clear();
    alive_ = engine::liveness{};  // what the old pair still has queued is dropped
    ad_token_ = token;
    queue_ = queue;
    // Each event is queued on its own, so several in one frame are each handled, in order.
    const auto relay = [q = std::weak_ptr(queue), owner = alive_.token()](auto handle) {
        return [q, owner, handle](const platform::video_showing& showing) {
            if (auto queue = q.lock()) queue->post(owner, [handle, showing] { handle(showing); });
        };
    };
    rewarded_ = ad.rewarded_event().subscribe(relay([](const platform::video_showing& s) { instance().granted(s); }));
    closed_ = ad.closed_event().subscribe(relay([](const platform::video_showing& s) { instance().closed(s); }));
}

bool reward_ledger::show(engine::runtime& rt, platform::rewarded_video_ad& ad, std::vector<reward_payment> payments) {
    // Listening before the show: the SDK may grant before show() returns.
    listen(rt, ad);
    const std::uint64_t id = ad.show();
    if (id == 0) return false;
    owed_[id] = std::move(payments);
    return true;
}

void reward_ledger::granted(const platform::video_showing& showing) {
    auto it = owed_.find(showing.id);
    if (it == owed_.end()) {
        engine::debug_log::info("rewarded video " + std::to_string(showing.id) +
                                (settled_.contains(showing.id) ? " was settled already" : " was not started by the game") +
                                "; nothing paid");
        return;
    }
    // Out of the book before paying, so nothing a payment does can pay it again.
    std::vector<reward_payment> payments = std::move(it->second);
    owed_.erase(it);
    settled_.insert(showing.id);
    engine::runtime& rt = engine::runtime::current();
    for (const reward_payment& pay : payments)
        if (pay) pay(rt);
}

void reward_ledger::closed(const platform::video_showing& showing) {
    // The grant, when there was one, was queued before the close and has been paid by now.
    if (owed_.erase(showing.id) > 0)
        engine::debug_log::info("rewarded video " + std::to_string(showing.id) + " closed before its reward; nothing paid");
    settled_.insert(showing.id);
}

}  // namespace game
