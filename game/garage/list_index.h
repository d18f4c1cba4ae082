#pragma once
// Indices into the garage screens' lists (cars, tracks, damage prices, upgrade levels) that come
// from the store or the scene: a value outside the list must never index past it.
#include <cstddef>
#include <string_view>

namespace game::garage {

// index itself when it is inside a list of size entries, else 0 with a log line naming what
// (size must be above 0 for the 0 to be usable).
int entry_or_first(int index, std::size_t size, std::string_view what);

inline bool in_list(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

}  // namespace game::garage
