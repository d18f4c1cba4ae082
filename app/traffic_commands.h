#pragma once
// The runner's look at the town's traffic round the driven vehicle:
//   expect traffic RADIUS MIN MAX   computer-driven cars within RADIUS m (1..1000) of the driven
//                                   vehicle that are moving (faster than a walk) number MIN..MAX
//   traffic                         one line: the cars in the scene, those within 60, 100 and
//                                   150 m, and how many of each are moving; the cars parked along
//                                   the kerbs
//   traffic off | traffic on        the computer-driven cars leave the roads (inactive) or come
//                                   back where they stood, for runs about something else
namespace app {

void register_traffic_commands();

}  // namespace app
