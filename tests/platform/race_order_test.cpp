// The race order the race HUD shows and the pay-out reads: cars rank by how far along the route
// they are, and a car that has finished keeps its place against every car that finished after it,
// whatever either does after the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/race/race_vehicle.h"
#include "tests/missions/world_fixture.h"

namespace raceordertest {
namespace {

using worldtest::object;

struct order_case {
    const char* name;
    std::vector<float> progress;
    std::vector<int> finished;  // finish_place per car, 0: racing
    std::vector<int> places;
};

void PrintTo(const order_case& c, std::ostream* os) { *os << c.name; }

class race_order : public worldtest::world_fixture, public ::testing::WithParamInterface<order_case> {};

TEST_P(race_order, RanksByProgressAndKeepsFinishingPlaces) {
    const order_case& c = GetParam();
    nlohmann::json cars = nlohmann::json::array();
    for (std::size_t i = 0; i < c.progress.size(); ++i)
        cars.push_back(object("Car" + std::to_string(i), {static_cast<float>(i) * 5, 0, 0}, {{{"type", "RaceVehicle"}, {"player", i == 0}}}));
    start(cars);
    std::vector<platform::race_vehicle*> race;
    for (std::size_t i = 0; i < c.progress.size(); ++i) {
        race.push_back(get<platform::race_vehicle>("Car" + std::to_string(i)));
        race.back()->progress = c.progress[i];
        race.back()->finish_place = c.finished[i];
    }
    for (std::size_t i = 0; i < race.size(); ++i) {
        EXPECT_EQ(race[i]->place(), c.places[i]) << "car " << i;
        EXPECT_EQ(race[i]->car_count(), static_cast<int>(race.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, race_order,
    ::testing::Values(order_case{"OnTheGridBehindTheLine", {-1.55f, -0.4f, -0.45f, -1.0f}, {0, 0, 0, 0}, {4, 1, 2, 3}},
                      order_case{"RoundTheLap", {37.2f, 12.5f, 36.9f}, {0, 0, 0}, {1, 3, 2}},
                      order_case{"AWinnerStaysAheadOfASecondWhoDrivesOnFaster", {130, 129, 40}, {2, 1, 0}, {2, 1, 3}},
                      order_case{"ARacingCarBehindAFinishedOne", {96.2f, 97.5f, 95}, {0, 1, 0}, {2, 1, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace raceordertest
