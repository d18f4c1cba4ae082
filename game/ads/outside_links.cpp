#include "game/ads/outside_links.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "game/state/keys.h"
#include "game/state/money.h"
#include "game/state/outside_links.h"
#include "platform/links/address_opener.h"
#include "platform/push/push_messaging.h"

namespace game {

namespace {
constexpr int social_reward = 500;
constexpr float claim_delay = 5.0f;
constexpr int max_networking_page = 7;

template <std::size_t N>
std::vector<std::string> strings(const std::array<std::string_view, N>& from) {
    return std::vector<std::string>(from.begin(), from.end());
}
}  // namespace

GetSocialFree::GetSocialFree() : url(strings(outside::social_pages)) {}

void GetSocialFree::Openurl(int num) {
    if (num >= 0 && num <= 3) {
        if (static_cast<std::size_t>(num) < url.size()) platform::address_opener::open(url[static_cast<std::size_t>(num)]);
        // cagır takes no argument, so the page reaches it through this member, read when the delay
        // ends and not when the call is scheduled.
        sayı = num;
    }
    invoke("cagır", claim_delay);
}

void GetSocialFree::cagır() {
    const auto key = keys::alındı(sayı);
    if (read(prefs(), key) == 0) {
        add_stored(prefs(), keys::GameScore, social_reward);
        write(prefs(), key, 1);
    }
    engine::debug_log::info("ALINDI" + std::to_string(read(prefs(), key)));
}

void GetFreeCash::on_update() {
    if (iswached && getfreecashPanel) getfreecashPanel->set_active(true);
}

void GetFreeCash::GetButton() {
    iswached = false;
    if (getfreecashPanel) getfreecashPanel->set_active(false);
    add_stored(prefs(), keys::GameScore, odulsayı);
}

Networking::Networking() : url(strings(outside::more_pages)) {}

void Networking::Openurl(int num) {
    // Index 7 passes the first two tests but is still refused when url, a public vector, holds
    // fewer than eight entries.
    if (num < 0 || num > max_networking_page || static_cast<std::size_t>(num) >= url.size()) return;
    platform::address_opener::open(url[static_cast<std::size_t>(num)]);
}

void Networking::Rate() { platform::address_opener::open(outside::game_store_page); }

void Networking::More() { platform::address_opener::open(outside::developer_store_page); }

void OpenURL::OpenTab(const std::string& URL) { platform::address_opener::open(URL); }

void SetCompanyName::on_first_frame() {
    if (!companyName) {
        engine::debug_log::warning("SetCompanyName on " + object().path() + ": no label to show the name on");
        return;
    }
    companyName->text = read(prefs(), keys::CompnayFounded) != 0 ? read(prefs(), keys::CompnayName)
                                                                   : std::string(outside::company_name);
}

void Bildirim::on_first_frame() {
    // The token is a credential: say that one came, never what it is.
    subscription_ = platform::push_messaging::subscribe(
        [](const std::string&) { engine::debug_log::info("Received a registration token"); },
        [](const platform::push_message& m) { engine::debug_log::info("Received a new message from: " + m.from); });
}

void Bildirim::on_update() { platform::push_messaging::deliver(); }

void Bildirim::on_destroy() {
    // 0 stands for no subscription, so a component destroyed before its first frame has nothing to
    // cancel.
    if (subscription_) platform::push_messaging::unsubscribe(subscription_);
    subscription_ = 0;
}

}  // namespace game
