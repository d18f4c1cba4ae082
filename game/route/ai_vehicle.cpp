#include "game/route/ai_vehicle.h"

#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "engine/time_state.h"
#include "game/route/ai_control.h"
#include "game/route/ai_node.h"
#include "game/route/route_math.h"
#include "platform/race/race_vehicle.h"

namespace game {

engine::game_object& AIVehicle::front() const { return frontPoint ? *frontPoint : object(); }

// False without a controller too, so such a car is tracked by the player's rules.
bool AIVehicle::computer_mode() const {
    return vehicleControl && vehicleControl->mode == platform::race_vehicle::vehicle_mode::computer;
}

engine::vec3 AIVehicle::aim_point() const {
    if (!nextNode) return {};
    if (laneOffset == 0 || !std::isfinite(laneOffset)) return nextNode->position();
    return nextNode->position() + nextNode->right() * laneOffset;
}

float AIVehicle::route_progress() const {
    // The nodes reached in order, and how far the front is from the last of them toward the one
    // after it (negative while behind it, as on the grid behind the lap line).
    float along = 0;
    AINode* last = node_of(wrongNode);
    if (last && last->nextNode) {
        const engine::vec3 d = last->nextNode->position() - wrongNode->position();
        const float length2 = engine::dot(d, d);
        if (length2 > 1e-6f) along = engine::clamp(engine::dot(front().position() - wrongNode->position(), d) / length2, -5, 1);
    }
    return static_cast<float>(nodes_reached_) + along;
}

void AIVehicle::on_first_frame() {
    currentLap = 0;
    restTimeer = carRestTime;
    vehicleControl = object().get_component<platform::race_vehicle>();
    if (!vehicleControl)
        engine::debug_log::warning("AIVehicle on " + object().path() + ": no race vehicle controller beside it; it follows the route unseen");
    if (!frontPoint) engine::debug_log::warning("AIVehicle on " + object().path() + ": no frontPoint; the car's own position is used");
    if (AIControl::manage && AIControl::manage->firstAINode) {
        // A node already set is kept; the manager's first node only fills a gap.
        if (!nextNode) nextNode = AIControl::manage->firstAINode;
        if (!wrongNode) wrongNode = AIControl::manage->firstAINode;
    }
    currentNode = nextNode;
}

void AIVehicle::on_update() {
    if (vehicleControl && vehicleControl->race_started) playerCurrentTime += time().delta_time();
    AICarControl();
    if (vehicleControl) {
        vehicleControl->AISteer = AISteer;
        vehicleControl->AIAccel = AIAccel;
        vehicleControl->AIBrake = AIBrake;
        vehicleControl->lap = currentLap;
        vehicleControl->current_lap_time = playerCurrentTime;
        vehicleControl->last_lap_time = playerLastTime;
        vehicleControl->best_lap_time = playerBestTime;
        vehicleControl->progress = route_progress();
    }
}

void AIVehicle::AICarControl() {
    AIControl* manage = AIControl::manage;
    if (!manage) {
        if (!warned_no_manager_) engine::debug_log::warning("AIVehicle on " + object().path() + ": no AIControl in the scene; no route to follow");
        warned_no_manager_ = true;
        return;
    }
    engine::game_object& fp = front();

    // 1. The lap line. The crossing stays counted while the car is still at the line: it is
    // forgotten only once both the car and its respawn point have moved on, so backing over the
    // line and driving across it again is not a second lap.
    if (wrongNode == manage->firstAINode && !getLap && wrongNode) {
        if (currentLap == 0 && vehicleControl) vehicleControl->race_finished = true;
        currentLap += 1;
        playerLastTime = playerCurrentTime;
        if (playerBestTime == 0 || playerBestTime > playerCurrentTime) playerBestTime = playerCurrentTime;
        playerCurrentTime = 0;
        getLap = true;
    } else if (manage->startPoint != currentNode && wrongNode != manage->firstAINode) {
        getLap = false;
    }

    // 2.
    carPreviousNodes = carPreviousNodes < 0 ? 0 : (carPreviousNodes > 6 ? 6 : carPreviousNodes);

    // 3. More than 120 degrees between the next node's facing and the car's.
    if (vehicleControl) {
        const bool finished = vehicleControl->race_finished;
        vehicleControl->wrong_way = nextNode && std::fabs(route_math::quat_dot(nextNode->rotation(), fp.rotation())) < 0.5f && !finished;
    }

    // 4.
    if (nextNode) {
        if (!computer_mode()) {
            if (engine::dot(nextNode->forward(), nextNode->position() - fp.position()) < 0) {
                carPreviousNodes -= 1;
                currentNode = nextNode;
                AINode* wrong = node_of(wrongNode);
                if (wrong && wrong->nextNode == nextNode) {
                    wrongNode = nextNode;
                    ++nodes_reached_;
                }
                goNextNode = true;
            } else if (currentNode && engine::dot(currentNode->forward(), currentNode->position() - fp.position()) > 0) {
                AINode* current = node_of(currentNode);
                engine::game_object* previous = current ? current->previousNode : nullptr;
                // A node without a previous one (an open route's first) is as far back as it goes.
                if (previous && previous != currentNode) {
                    carPreviousNodes += 1;
                    currentNode = previous;
                    if (carPreviousNodes == 5) respawn();
                    goNextNode = true;
                }
            }
        } else if (engine::distance(fp.position(), aim_point()) < nextNodeDistance && nextNode != currentNode) {
            currentNode = nextNode;
            if (wrongNode != nextNode) ++nodes_reached_;
            wrongNode = nextNode;
            goNextNode = true;
        }
        if (nextNode && engine::distance(fp.position(), nextNode->position()) > nextNodeDistance * 5) respawn();
    }

    // 5.
    if (vehicleControl) vehicleControl->brake_warning = false;

    // 6.
    if (AINode* node = node_of(currentNode)) {
        const float speed = vehicleControl ? vehicleControl->speed : 0.0f;
        if (AISteer != 0 && speed > brake_speed && node->nodeSetting.brakeing) {
            AIAccel = -std::fabs(AISteer);
            if (vehicleControl) vehicleControl->brake_warning = true;
        } else {
            AIAccel = 0.2f;
        }
        if (goNextNode) {
            nextNode = node->nextNode;
            goNextNode = false;
        }
    }

    // 7. Aim at the next node, as seen from the car.
    if (nextNode) {
        engine::vec3 p = object().inverse_transform_point(aim_point());
        targetAngle = std::atan2(p.x, p.z) * 57.29578f;
        targetAngle = engine::clamp(targetAngle, -max_aim, max_aim);
        AISteer = route_math::smoothstep(AISteer, targetAngle / aim_range, steerSpeed / 3);
    }
}

void AIVehicle::respawn() {
    carPreviousNodes = 0;
    if (!wrongNode) {
        engine::debug_log::warning("AIVehicle on " + object().path() + ": no wrongNode to put the car back at");
        return;
    }
    if (auto* body = object().get_component<engine::rigidbody>()) {
        // Motion is cleared before the move, or the car would carry its old speed away from the
        // node.
        body->set_velocity({});
        body->set_angular_velocity({});
        body->sleep();
    }
    object().set_rotation(wrongNode->rotation());
    object().set_position(wrongNode->position() + engine::vec3{0, 1, 0});
    currentNode = wrongNode;
    // Five steps back leaves nextNode far behind for the rest of this frame, so the stray test
    // puts the car back a second time, to the same pose: one putting back.
    const std::uint64_t frame = rt().frame_number();
    // The pose is already set here; only the count and the log line are skipped. The respawns_
    // test lets the very first one through whatever respawn_frame_ holds.
    if (respawn_frame_ == frame && respawns_ > 0) return;
    respawn_frame_ = frame;
    ++respawns_;
    engine::debug_log::info("AIVehicle: " + object().name + " put back at node " + wrongNode->name);
}

}  // namespace game
