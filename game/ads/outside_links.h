#pragma once
// Small menu components that reach outside the game or hand out one-off money: social pages
// that pay once each, a free-cash claim, store links, a link button, the company label and the
// push-messaging hooks.
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {
class game_object;
class ui_text;
}  // namespace engine

namespace game {

class GetSocialFree final : public engine::component {
public:
    GetSocialFree();
    std::vector<std::string> url;  // the four social pages

    // Opens page num (0..3) and claims its reward 5 s later, whichever page was opened last then.
    void Openurl(int num);
    void cagır();

private:
    int sayı = 0;
};

class GetFreeCash final : public engine::component {
public:
    engine::game_object* getfreecashPanel = nullptr;
    bool iswached = false;  // the panel is due; nothing in the game sets it
    int odulsayı = 0;       // what the claim pays

    void on_update() override;
    void GetButton();
};

class Networking final : public engine::component {
public:
    Networking();
    std::vector<std::string> url;  // further pages, by index 0..7

    void Openurl(int num);
    void Rate();
    void More();
};

class OpenURL final : public engine::component {
public:
    void OpenTab(const std::string& URL);
};

class SetCompanyName final : public engine::component {
public:
    engine::ui_text* companyName = nullptr;
    void on_first_frame() override;
};

class Bildirim final : public engine::component {
public:
    void on_first_frame() override;
    void on_update() override;
    void on_destroy() override;

private:
    int subscription_ = 0;
};

}  // namespace game
