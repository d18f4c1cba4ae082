#pragma once
// Our stand-in for the advertising SDK. It simulates the network: loads are answered after a delay
// on the SDK's own worker thread, fill can be switched off, a full-screen ad closes by itself after
// its show time, and every event (loaded, rewarded, closed) fires on that worker. It counts what it
// showed, for tests and the runner.
//
// Call everything from the main thread unless it says otherwise; ad objects are used on the main
// thread and only their events come from the worker.
#include <chrono>
#include <memory>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/ads/rewarded_video_ad.h"

namespace platform {

class ad_sdk {
public:
    // The newest SDK alive becomes current until it is destroyed. Destroying one stops its worker
    // (work in progress finishes first); no event fires after the destructor returns, and ad
    // objects made from it turn inert. The shared rewarded object goes with it.
    ad_sdk();
    ~ad_sdk();
    ad_sdk(const ad_sdk&) = delete;
    ad_sdk& operator=(const ad_sdk&) = delete;

    // The SDK the game talks to: the newest one alive, else one made on first use that lasts the run.
    static ad_sdk& current();

    // Whether the network has ads to give, for the whole process; any thread. A load is answered
    // by the setting at the time of its answer. Starts on, or off when DRIVESIM_AD_FILL=off.
    static void set_fill(bool on);
    static bool fill();

    // Seconds; default 0.5 and 2. A change applies to loads and shows made after it.
    void set_load_delay(double seconds);
    double load_delay() const;
    void set_show_time(double seconds);
    double show_time() const;
    // Seconds a full-screen ad is up before its close control shows; default 0.5, capped by the
    // show time. A change applies to shows made after it.
    void set_close_delay(double seconds);
    double close_delay() const;

    // What a rewarded unit pays, as the network is told it to show on the video ("2500 GameScore");
    // empty for a unit never told.
    void set_unit_reward(const std::string& unit_id, std::string reward);
    std::string unit_reward(const std::string& unit_id) const;

    // Since this SDK was made.
    int interstitials_shown() const;
    int rewarded_shown() const;
    // Banners on screen now: loaded and not hidden.
    int banners_on_screen() const;
    bool banner_shown() const { return banners_on_screen() > 0; }
    // The unit id of a banner on screen now; empty when none is.
    std::string banner_unit() const;

    // The interstitial or rewarded video on screen now (kind none when there is none); any thread.
    full_screen_ad full_screen_showing() const;
    // Closes the full-screen ad at once, as its close control does: closed fires on the worker as
    // usual, and a video's rewarded only when its countdown had already run out. False when no
    // full-screen ad is up.
    bool close_full_screen();

    // The one rewarded-video object of the application; valid while this SDK lives.
    rewarded_video_ad& rewarded() { return *rewarded_; }

    // True when no load answer or closing is waiting or running; waits at most timeout for that.
    bool wait_idle(std::chrono::milliseconds timeout);
    bool idle() const;

    // For the ad objects made from this SDK.
    const std::shared_ptr<ad_network>& network() const { return network_; }

private:
    std::shared_ptr<ad_network> network_;
    std::unique_ptr<rewarded_video_ad> rewarded_;
};

}  // namespace platform
