#pragma once
// The runner's checks for the timed parking levels:
//   expect stars N   the finish panel of the scene's parking space shows N stars (0..3): 3 when
//                    its three-star row is up, else 2, else 1, else 0 (also with no space left)
//   expect parking present|gone   whether the scene still holds an active parking manager
namespace app {

void register_parking_commands();

}  // namespace app
