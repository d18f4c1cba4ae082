/*
 * Checks an index against a list's size: with 3 entries, 2 comes back as it is, while 3 or -1 is
 * logged and becomes 0.
 */
#include "game/garage/list_index.h"

#include <string>

#include "engine/log.h"

namespace game::garage {

int entry_or_first(int index, std::size_t size, std::string_view what) {
    if (in_list(index, size)) return index;
    engine::debug_log::warning(std::string(what) + " " + std::to_string(index) + " is not among the " + std::to_string(size) +
                               " entries of its list; entry 0 is used");
    return 0;
}

}  // namespace game::garage
