/*
 * Takes each preset in all_presets through one sequence, settling, full throttle, a steered
 * stretch and braking, and prints what the vehicle does along the way. It expects nothing itself,
 * so the figures are there to be read. rt_ is reset after each preset, and the log text is printed
 * once, after the last.
 */
#include "tests/vehicle/vehicle_fixture.h"
#include "engine/wheel_collider.h"
#include <cstdio>
namespace vehicletest {
namespace {
class Explore : public vehicle_fixture {};
TEST_F(Explore, Print) {
    for (const preset& p : all_presets) {
        start_vehicle(p);
        auto& c = controller();
        for (int k = 0; k < 20; ++k) { seconds(0.1f); std::printf(" y=%.4f vy=%.4f", vehicle().position().y, c.velocity().y); }
        std::printf("\n");
        std::printf("%s settle y=%.3f vy=%.4f rpm=%.0f gear=%d\n", p.name, vehicle().position().y, c.velocity().y, c.rpm(), c.gear());
        for (std::size_t i = 0; i < c.wheels.size(); ++i) { auto s = c.wheel_state(i); std::printf("  w%zu contact=%d len=%.3f force=%.0f\n", i, s.contact, s.suspension_length, s.suspension_force); }
        for (int k = 0; k < 10; ++k) { drive(1, 0, 0.5f); std::printf("  t=%.1f v=%.1f rpm=%.0f gear=%d fuel=%.3f\n", 0.5*(k+1), speed(), c.rpm(), c.gear(), player().fuel); }
        float maxslip = 0;
        // Slip is read after each 0.02 s call, so a brief peak on one wheel still counts; fabs
        // makes left and right alike.
        for (int k = 0; k < 100; ++k) { drive(1, 0, 0.02f); for (std::size_t i = 0; i < c.wheels.size(); ++i) maxslip = std::max(maxslip, std::fabs(c.wheel_state(i).sideways_slip)); }
        std::printf("  straight maxslip=%.4f\n", maxslip);
        maxslip = 0; float h0 = heading_degrees();
        for (int k = 0; k < 100; ++k) { drive(1, 1, 0.02f); for (std::size_t i = 0; i < c.wheels.size(); ++i) maxslip = std::max(maxslip, std::fabs(c.wheel_state(i).sideways_slip)); }
        std::printf("  turn maxslip=%.4f heading %.1f -> %.1f v=%.1f\n", maxslip, h0, heading_degrees(), speed());
        // The bound on t ends the loop after about 20 s for a vehicle that doesn't stop.
        float t = 0; while (std::fabs(speed()) > 0.5f && t < 20) { brake(0.1f); t += 0.1f; if (int(t*10)%10==0) { auto u = vehicle().up(); std::printf("   brake t=%.1f v=%.1f |v|=%.1f up=(%.2f %.2f %.2f) c0=%d y=%.2f\n", t, speed(), engine::length(c.velocity())*3.6, u.x,u.y,u.z, c.wheel_state(0).contact, vehicle().position().y);} }
        std::printf("  braked in %.1f s\n", t);
        rt_.reset();
    }
    std::printf("%s", log_text().c_str());
}
}  // namespace
}  // namespace vehicletest
