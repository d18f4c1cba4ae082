#pragma once
// Switching part objects of a vehicle model on and off, shared by the shop, the loader and the
// random display tuning. Every list is hidden whole before the chosen part is shown, so a part
// object that appears in two lists (or two wheel slots) ends up shown when any choice uses it.
// A part is shown as the player sees it: with the holders between it and the car's parts root
// (a wheel set's own object, which the scenes keep switched off for all but the first set).
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/game_object.h"

namespace game::tuning {

inline void show(engine::game_object* o, bool on) {
    if (o) o->set_active(on);
}

// A stored or stepped index usable with a list of size parts: itself when inside, else 0 with a
// log line naming what, so a shortened part list or a damaged key never reads past the end.
int usable_index(int index, std::size_t size, std::string_view what);

// The deepest object that holds every one of the objects (itself when there is one; null when
// there are none or they share no ancestor). Nulls are skipped.
const engine::game_object* common_holder(const std::vector<engine::game_object*>& objects);

// Switches a part on with every holder strictly between it and root that is off. Above root
// nothing is touched (a hidden showroom vehicle stays hidden); a root that does not hold the part
// (or none) switches on the part alone.
void show_part(engine::game_object* part, const engine::game_object* root);

template <class W>
using wheel_slot = engine::game_object* W::*;

// The parts root of a car: the deepest object holding every part of all its lists.
template <class Car, class W>
const engine::game_object* parts_root(const Car& car, std::initializer_list<wheel_slot<W>> slots) {
    std::vector<engine::game_object*> all;
    for (const auto& p : car.FrontBumpers) all.push_back(p.FrontBumper);
    for (const auto& p : car.RearBumpers) all.push_back(p.RearBumper);
    for (const auto& p : car.SideSkirts) all.push_back(p.SideSkirt);
    for (const auto& p : car.Hoods) all.push_back(p.Hood);
    for (const auto& p : car.Roofs) all.push_back(p.Roof);
    for (const auto& p : car.spoilers) all.push_back(p.Spoiler);
    for (const W& w : car.Wheels)
        for (wheel_slot<W> slot : slots) all.push_back(w.*slot);
    return common_holder(all);
}

// Hides the part object of every entry, then shows the one at index (nothing when out of range).
template <class R>
void fit_one(const std::vector<R>& list, int index, engine::game_object* R::*part, const engine::game_object* root) {
    for (const R& r : list) show(r.*part, false);
    if (index >= 0 && static_cast<std::size_t>(index) < list.size())
        show_part(list[static_cast<std::size_t>(index)].*part, root);
}

// Slot by slot over all sets: first slot of every set, then the second, and so on. Empty slots
// are skipped, which is all the optional extra axles need.
template <class W>
void hide_wheels(const std::vector<W>& sets, std::initializer_list<wheel_slot<W>> slots) {
    for (wheel_slot<W> slot : slots)
        for (const W& w : sets) show(w.*slot, false);
}

template <class W>
void show_wheels(const std::vector<W>& sets, int index, std::initializer_list<wheel_slot<W>> slots,
                 const engine::game_object* root) {
    if (index < 0 || static_cast<std::size_t>(index) >= sets.size()) return;
    const W& w = sets[static_cast<std::size_t>(index)];
    for (wheel_slot<W> slot : slots) show_part(w.*slot, root);
}

}  // namespace game::tuning
