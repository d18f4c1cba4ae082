#pragma once
// The runner's checks for the garage screens:
//   expect slider PATH MIN MAX   a slider's value (a stat bar) within MIN..MAX
//   expect played CLIP COUNT     how often the clip has been started so far in this run
namespace app {

void register_garage_commands();

}  // namespace app
