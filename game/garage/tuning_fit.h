#pragma once
// Switching part objects of a vehicle model on and off, shared by the shop, the loader and the
// random display tuning. Every list is hidden whole before the chosen part is shown, so a part
// object that appears in two lists (or two wheel slots) ends up shown when any choice uses it.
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

// Hides the part object of every entry, then shows the one at index (nothing when out of range).
template <class R>
void fit_one(const std::vector<R>& list, int index, engine::game_object* R::*part) {
    for (const R& r : list) show(r.*part, false);
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) show(list[static_cast<std::size_t>(index)].*part, true);
}

template <class W>
using wheel_slot = engine::game_object* W::*;

// Slot by slot over all sets: first slot of every set, then the second, and so on. Empty slots
// are skipped, which is all the optional extra axles need.
template <class W>
void hide_wheels(const std::vector<W>& sets, std::initializer_list<wheel_slot<W>> slots) {
    for (wheel_slot<W> slot : slots)
        for (const W& w : sets) show(w.*slot, false);
}

template <class W>
void show_wheels(const std::vector<W>& sets, int index, std::initializer_list<wheel_slot<W>> slots) {
    if (index < 0 || static_cast<std::size_t>(index) >= sets.size()) return;
    const W& w = sets[static_cast<std::size_t>(index)];
    for (wheel_slot<W> slot : slots) show(w.*slot, true);
}

}  // namespace game::tuning
