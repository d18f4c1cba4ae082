/*
 * Picks a usable index from a part list and switches on the objects a part needs in order to be
 * seen. common_holder supplies the root at which show_part stops climbing, so whatever lies at or
 * above it keeps its state. Nothing here hides a part; the header's templates do that before they
 * call show_part.
 */
#include "game/garage/tuning_fit.h"

#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"

namespace game::tuning {

int usable_index(int index, std::size_t size, std::string_view what) {
    if (index >= 0 && static_cast<std::size_t>(index) < size) return index;
    engine::debug_log::warning(std::string(what) + " " + std::to_string(index) + " is not among the " +
                               std::to_string(size) + " parts of its list; part 0 is shown");
    return 0;
}

const engine::game_object* common_holder(const std::vector<engine::game_object*>& objects) {
    // The first object's chain up to its scene root, cut from below until it holds every object.
    std::vector<const engine::game_object*> chain;
    // For Parts/Hood/0 and Parts/Roof/1 the chain starts as 0, Hood, Parts, model. The second
    // object's ancestors lack 0 and Hood, so those are cut and Parts is the answer.
    for (engine::game_object* o : objects) {
        if (!o) continue;
        if (chain.empty()) {
            for (const engine::game_object* p = o; p; p = p->parent()) chain.push_back(p);
            continue;
        }
        std::vector<const engine::game_object*> up;
        for (const engine::game_object* p = o; p; p = p->parent()) up.push_back(p);
        while (!chain.empty() && std::find(up.begin(), up.end(), chain.front()) == up.end()) chain.erase(chain.begin());
        if (chain.empty()) return nullptr;
    }
    return chain.empty() ? nullptr : chain.front();
}

void show_part(engine::game_object* part, const engine::game_object* root) {
    if (!part) return;
    std::vector<engine::game_object*> holders;
    engine::game_object* p = part->parent();
    // Holders are only gathered here, because whether root holds the part is known only once the
    // climb ends.
    while (p && p != root) {
        holders.push_back(p);
        p = p->parent();
    }
    if (!p) holders.clear();  // root does not hold the part: leave its ancestors as they are
    part->set_active(true);
    for (engine::game_object* h : holders)
        if (!h->active_self()) h->set_active(true);
}

}  // namespace game::tuning
