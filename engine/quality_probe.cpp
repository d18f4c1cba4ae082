/*
 * Each reported frame time is first swallowed by the warm-up, then collected until enough are
 * held. Their median either settles the current level or moves on to the next, where warm-up and
 * counting start afresh.
 */
#include "engine/quality_probe.h"

#include <algorithm>
#include <cmath>

namespace engine {

quality_probe::quality_probe(std::vector<candidate> high_first, int warm_up_frames, int counted_frames)
    : levels_(std::move(high_first)),
      warm_up_(std::max(warm_up_frames, 0)),
      counted_(std::max(counted_frames, 1)) {
    // With one level or none there is nothing to compare, so frame_took returns before it could
    // index an empty list.
    done_ = levels_.size() <= 1;
}

int quality_probe::level() const { return levels_.empty() ? 0 : levels_[std::min(current_, levels_.size() - 1)].level; }

void quality_probe::frame_took(float ms) {
    if (done_) return;
    if (seen_++ < warm_up_) return;
    const float budget = levels_[current_].budget_ms;
    // A broken clock reading counts as too slow rather than as free.
    times_.push_back(std::isfinite(ms) && ms >= 0 ? ms : budget * 2 + 1);
    if (static_cast<int>(times_.size()) < counted_) return;
    // With four samples this is index 2: times of 10, 11, 14 and 30 are judged by 14, so one hitch
    // does not decide.
    auto mid = times_.begin() + static_cast<std::ptrdiff_t>(times_.size() / 2);
    std::nth_element(times_.begin(), mid, times_.end());
    bool fits = *mid <= budget;
    times_.clear();
    seen_ = 0;
    if (fits || current_ + 1 >= levels_.size()) {
        done_ = true;
        return;
    }
    ++current_;
}

}  // namespace engine
