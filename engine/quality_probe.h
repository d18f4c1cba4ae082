#pragma once
// The first start's choice of quality: draws a few frames at each level, highest first, and keeps
// the first level whose frames fit the budget (the lowest when none does). Fed frame times by the
// window; knows nothing of GL or of the game's store.
#include <vector>

namespace engine {

class quality_probe {
public:
    struct candidate {
        int level;
        float budget_ms;  // what a frame drawn at it may take
    };
    // Levels to try, highest first. The first frames drawn at a level are not counted (new
    // targets and programs); the median of the rest decides.
    quality_probe(std::vector<candidate> high_first, int warm_up_frames = 2, int counted_frames = 4);

    bool done() const { return done_; }
    // The level to draw the next frame at; once done, the chosen one.
    int level() const;
    // How long the frame drawn at level() took.
    void frame_took(float ms);

private:
    std::vector<candidate> levels_;
    int warm_up_, counted_;
    std::size_t current_ = 0;
    int seen_ = 0;
    std::vector<float> times_;
    bool done_ = false;
};

}  // namespace engine
