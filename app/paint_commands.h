#pragma once
// The runner's check of a parking vehicle's paint:
//   expect paint PATH INDEX   the ColorLoader on PATH (or under it) has painted its material with
//                             palette colour INDEX (0..7)
namespace app {

void register_paint_commands();

}  // namespace app
