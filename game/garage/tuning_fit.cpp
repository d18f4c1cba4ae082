#include "game/garage/tuning_fit.h"

#include <string>

#include "engine/log.h"

namespace game::tuning {

int usable_index(int index, std::size_t size, std::string_view what) {
    if (index >= 0 && static_cast<std::size_t>(index) < size) return index;
    engine::debug_log::warning(std::string(what) + " " + std::to_string(index) + " is not among the " +
                               std::to_string(size) + " parts of its list; part 0 is shown");
    return 0;
}

}  // namespace game::tuning
