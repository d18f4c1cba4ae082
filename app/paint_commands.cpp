/*
 * Registers one script check that reads a palette index while the script is parsed and, when the
 * line runs, compares that entry of the ColorLoader's palette with the colour its material has at
 * that moment.
 */
#include "app/paint_commands.h"

#include <string>

#include "app/script_runner.h"
#include "engine/game_object.h"
#include "game/garage/color_loader.h"

namespace app {
namespace {

// The words are expect, paint, PATH and INDEX, so the index is word 3; once read it becomes
// numbers[0] for expect_paint.
std::string check_expect_paint(script_command& c) {
    if (c.words.size() == 4 && take_whole(c, 3, 0, game::ColorLoader::palette_size - 1)) return "";
    return "expect paint takes PATH and a palette index 0..7";
}

std::string text(engine::color k) {
    return std::to_string(k.r) + " " + std::to_string(k.g) + " " + std::to_string(k.b) + " " + std::to_string(k.a);
}

script_result expect_paint(command_env& env, const script_command& c) {
    engine::game_object* o = env.resolve(c.words[2]);
    if (!o) return env.malformed(c.words[2] + " names nothing");
    const auto* loader = o->get_component_in_children<game::ColorLoader>();
    if (!loader) return env.fail("a ColorLoader on " + c.words[2], "none");
    const auto k = static_cast<std::size_t>(c.numbers[0]);
    // The index was checked against palette_size only, and Colors may hold fewer entries, so its
    // real size is tested before indexing.
    if (!loader->mat || k >= loader->Colors.size())
        return env.fail("palette colour " + c.words[3] + " on a material", "no material or a shorter palette");
    const engine::color want = loader->Colors[k];
    const engine::color have = loader->mat->get_color("_Color");
    if (!(have == want)) return env.fail("paint " + text(want), text(have));
    return script_result::finished;
}

}  // namespace

void register_paint_commands() { add_script_command("expect paint", check_expect_paint, expect_paint); }

}  // namespace app
