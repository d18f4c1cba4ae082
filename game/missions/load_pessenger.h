#pragma once
// A bus stop: a waiting group of 1 to 6 passengers and a marker lit green while they wait. Once
// served the group goes, the marker turns red, and 240 s of game time later a new group waits.
//
// What a bus level holds for each stop:
//   BusStopN                    tag "BusStop"; a static BoxCollider with is_trigger; LoadPessenger
//                               with passengers "BusStopN/Group" and (optional) gm "BusStopN/Marker"
//     Group                     the waiting figures (a child: the stop itself stays active, or its
//                               refill would end with it)
//     Marker (optional)         MeshRenderer with a material; the stop lights its own copy of it
//                               ("_EmissionColor"), so stops may share one material
// The bus holds GetPassangers (get_passangers.h) and the HUD canvas a PassangersUI.
#include <random>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/routine.h"

namespace game {

class LoadPessenger final : public engine::component {
public:
    static constexpr float refill_seconds = 240;
    static constexpr int smallest_group = 1;
    static constexpr int largest_group = 6;

    // Scene settings, in declaration order.
    engine::game_object* passengers = nullptr;
    int passengersCount = 0;     // drawn from 1..6 on the first frame and at every refill
    bool isThisGetting = false;  // served and not yet refilled
    engine::game_object* gm = nullptr;

    void on_first_frame() override;

    // Empties a served stop and schedules its refill; does nothing unless isThisGetting is set.
    void setActiveFalsePass();
    // Waits, then a new group waits at the stop.
    engine::routine OpenPassengers(float waitTime);

    // The marker's own material; null for a stop without a marker.
    engine::material* marker_material() const { return mat; }

private:
    void light(engine::color c);
    bool holds_stop() const;
    int draw_group();

    engine::material* mat = nullptr;
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace game
