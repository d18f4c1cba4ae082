// Every place that changes a stored balance or counter, each driven on a small scene at the edge of
// the int range (or below 0): nothing wraps round, and no balance is left below 0.
#include <cstdint>
#include <functional>
#include <ostream>
#include <limits>
#include <string>
#include <vector>

#include "engine/store.h"
#include "engine/type_registry.h"
#include "game/ads/odullu_reklam.h"
#include "game/menu/main_menu.h"
#include "game/missions/cheat_controller.h"
#include "game/missions/success.h"
#include "game/missions/parking_manager.h"
#include "game/state/keys.h"
#include "tests/missions/world_fixture.h"

namespace worldtest {
namespace {

// The cases preset a balance at or just under this value, so the next gain would pass it and has
// to stop there.
constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();

// One key and its whole-number value, used both to fill the store before the act and to state what
// it must hold afterwards.
struct stored_int {
    std::string key;
    std::int32_t value;
};

// Declared ahead because balance_case::act takes the fixture by reference, while the fixture in
// turn is parameterised by balance_case.
class BalanceChanges;
// One row of the table below. Only the keys in after are compared, so a side effect on another key
// needs its own entry there.
struct balance_case {
    const char* name;
    json component;                  // on the object "Host", tagged "Manager"
    std::vector<stored_int> before;  // in the store when the scene starts
    std::function<void(BalanceChanges&)> act;
    std::vector<stored_int> after;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const balance_case& c, std::ostream* os) { *os << c.name; }

class BalanceChanges : public world_fixture, public ::testing::WithParamInterface<balance_case> {
public:
    // Picks the first component on Host whose type() is set, which lets op() work without the case
    // naming a C++ class. The fallback only gives the function something to return once the
    // failure is recorded, and it needs at least one component there.
    engine::component& host() {
        for (auto& c : at("Host")->components())
            if (c->type()) return *c;
        ADD_FAILURE() << "no component on Host";
        return *at("Host")->components().front();
    }
    // For cases that set fields or call methods directly; T must match the case's component type,
    // since the result of the lookup is dereferenced at once.
    template <class T>
    T& host_as() {
        return *get<T>("Host");
    }
    // Calls the operation by its name, as a button would. A false result fails the case here, so
    // an operation that did not run is not mistaken for a balance that correctly stayed put.
    void op(const std::string& name, const engine::op_arg& arg = {}) { EXPECT_TRUE(engine::call_op(host(), name, arg)) << name; }
    // The parking space held as long as a finish takes.
    void park() {
        // Sets the six flags directly instead of driving a vehicle into the zones. The 4.3 s run
        // past the four-second hold, and the check of finished() keeps a case from passing merely
        // because nothing was paid.
        auto& m = host_as<game::ParkingManager>();
        m.t0 = m.t1 = m.t2 = m.t3 = m.tFront = m.tBack = true;
        seconds(4.3f);
        EXPECT_TRUE(m.finished());
    }
    // The acts are lambdas outside the class, so what they need from the fixture is passed on
    // through public members.
    void frames_(int n) { frames(n); }
    engine::runtime& runtime() { return *rt_; }
};

// With vType 0 the manager works on the keys that start with Car, which is why the parking cases
// preset CarLevelNum and CarLevelID.
const json parking_manager = {{"type", "ParkingManager"}, {"vType", 0}};

TEST_P(BalanceChanges, HoldAtTheEndsOfTheRange) {
    const balance_case& c = GetParam();
    // A null component, as in RewardedVideo, gives a Host with no listed components; such a case
    // must not call host() or op().
    json components = c.component.is_null() ? json::array() : json::array({c.component});
    start(json::array({tagged(object("Host", {}, components), "Manager")}));
    // Written after the scene is loaded but before its first frame, so start-up code run by the
    // two frames below already sees these values.
    for (const auto& s : c.before) rt_->prefs().set_int(s.key, s.value);
    frames(2);
    c.act(*this);
    for (const auto& s : c.after) EXPECT_EQ(rt_->prefs().get_int(s.key), s.value) << s.key << "\n" << log_text();
}

// Gains start so close to the top that plain addition would overflow. In ParkingFinishGameScore
// one open level becomes two, the pay is 50 x 2 = 100, and 2147483600 + 100 passes 2147483647, so
// the score stops there. With a reward of -5, 3 coins would become -2 and are kept at 0. Purchases
// cost exactly what is held, 250 of 250, to show that 0 itself is reached. CarLevelID int_max - 1
// with CarLevelNum int_max is the last open level, so both the count and 50 times the count meet
// the limit.
INSTANTIATE_TEST_SUITE_P(
    EveryPlace, BalanceChanges,
    ::testing::Values(
        balance_case{"ParkingFinishCoins", parking_manager, {{"Coins", int_max}}, [](BalanceChanges& t) { t.park(); },
                     {{"Coins", int_max}}},
        balance_case{"ParkingFinishCoinsOfANegativeReward",
                     {{"type", "ParkingManager"}, {"vType", 0}, {"CollisionScore0", -5}}, {{"Coins", 3}},
                     [](BalanceChanges& t) { t.park(); }, {{"Coins", 0}}},
        balance_case{"ParkingFinishGameScore", parking_manager, {{"GameScore", 2147483600}, {"CarLevelNum", 1}},
                     [](BalanceChanges& t) { t.park(); }, {{"GameScore", int_max}}},
        balance_case{"ParkingFinishLevelCountAndPriceTimesCount", parking_manager,
                     {{"CarLevelNum", int_max}, {"CarLevelID", int_max - 1}},
                     [](BalanceChanges& t) { t.park(); }, {{"CarLevelNum", int_max}, {"GameScore", int_max}}},
        balance_case{"ParkingFinishTheLastLevelIndex", parking_manager,
                     {{"CarLevelNum", int_max}, {"CarLevelID", int_max}},
                     [](BalanceChanges& t) { t.park(); }, {{"CarLevelNum", int_max}}},
        balance_case{"MissionOpenings", {{"type", "MissionPanelKontrol"}}, {{"GecisSayı", int_max}},
                     [](BalanceChanges& t) { t.op("OpenMission", 0); }, {{"GecisSayı", int_max}}},
        balance_case{"NextParkingLevel", {{"type", "Success"}}, {{"BusLevelID", int_max}},
                     [](BalanceChanges& t) {
                         // The vehicle type selects the key, so Continue tries to step BusLevelID
                         // on from int_max.
                         t.host_as<game::Success>().vehicleType = game::VehicleType::Bus;
                         t.op("Continue");
                     },
                     {{"BusLevelID", int_max}}},
        balance_case{"MissionFinishPayOut", {{"type", "CanvasControl"}}, {{"GameScore", -500}},
                     [](BalanceChanges& t) { t.op("FillFinishValues"); }, {{"GameScore", 0}}},
        balance_case{"CheatMoneyCode", {{"type", "CheatController"}}, {{"Money", int_max - 1000}},
                     [](BalanceChanges& t) {
                         // The code is read from the component itself, so the case holds whatever
                         // the code's text is. Ending at int_max from int_max - 1000 takes a gain
                         // of at least 1000.
                         auto& cheat = t.host_as<game::CheatController>();
                         cheat.Cheat = cheat.CodeAddMoney;
                         cheat.CheckCheat();
                     },
                     {{"Money", int_max}}},
        balance_case{"CheatMoneyCodeOnADebt", {{"type", "CheatController"}}, {{"Money", -100000}},
                     [](BalanceChanges& t) {
                         // The limit applies to the sum: had the debt been raised to 0 before the
                         // addition, the balance would end at the amount added and not at 0.
                         auto& cheat = t.host_as<game::CheatController>();
                         cheat.Cheat = cheat.CodeAddMoney;
                         cheat.CheckCheat();
                     },
                     {{"Money", 0}}},
        balance_case{"DeveloperCoinsKey", {{"type", "MainUtility"}}, {{"FirstRun", 3}, {"Coins", int_max - 10}},
                     [](BalanceChanges& t) {
                         // The key is held through one whole frame so that the component's update
                         // can see it, then released and given another frame.
                         t.runtime().input().press("e");
                         t.frames_(1);
                         t.runtime().input().release("e");
                         t.frames_(1);
                     },
                     {{"Coins", int_max}}},
        // The first start's coins: a scene's starting amount below 0 starts the balance at 0.
        balance_case{"FirstStartCoinsOfANegativeStartingScore", {{"type", "MainUtility"}, {"startingScore", -250}}, {},
                     [](BalanceChanges&) {}, {{"Coins", 0}}},
        balance_case{"FirstStartCoins", {{"type", "MainUtility"}, {"startingScore", 250}}, {},
                     [](BalanceChanges&) {}, {{"Coins", 250}}},
        // The menu's start-up writes its held balance into an empty store: a held debt lands as 0.
        balance_case{"MenuStartUpWriteBackOfANegativeBalance", {{"type", "MainMenu"}, {"vehicleSetting", json::array({json::object()})}},
                     {{"GameScore", 0}},
                     [](BalanceChanges& t) {
                         // The component has already been through start-up by now, so the debt is
                         // put into the live object and start-up is called again by hand.
                         auto& menu = t.host_as<game::MainMenu>();
                         menu.gameScore = -500;
                         menu.on_created();
                         // The member must be corrected as well as the store, or a later write of
                         // the held balance would bring the debt back.
                         EXPECT_EQ(menu.gameScore, 0);
                     },
                     {{"GameScore", 0}}},
        balance_case{"ParkingVehiclePurchase", {{"type", "CarSelect"}, {"Values", {250}}}, {{"Coins", 250}},
                     [](BalanceChanges& t) { t.op("BuyCar"); }, {{"Coins", 0}}},
        balance_case{"SocialLinkReward", {{"type", "GetSocialFree"}}, {{"GameScore", int_max - 100}},
                     [](BalanceChanges& t) { t.op("cagır"); }, {{"GameScore", int_max}, {"0alındı", 1}}},
        balance_case{"FreeCash", {{"type", "GetFreeCash"}, {"odulsayı", 1000}}, {{"GameScore", int_max - 1}},
                     [](BalanceChanges& t) { t.op("GetButton"); }, {{"GameScore", int_max}}},
        balance_case{"RimPurchase", {{"type", "RingSport"}, {"ringPrice", {0, 300}}}, {{"Coins", 300}},
                     [](BalanceChanges& t) { t.op("SelectRing", 1); }, {{"Coins", 0}, {"0Ring1", 3}}},
        balance_case{"TuningPartOfANegativePrice",
                     {{"type", "TuningController"},
                      {"TuningCar", {{{"CarName", "Van"}, {"FrontBumpers", {{{"Price", -100}}}}}}}},
                     {{"GameScore", int_max - 50}}, [](BalanceChanges& t) { t.op("BuyPart"); },
                     {{"GameScore", int_max}, {"Van_FrontBumper_0", 1}}},
        balance_case{"RewardedVideo", nullptr, {{"GameScore", int_max - 5}},
                     [](BalanceChanges& t) {
                         // The reward needs no scene object: Payment() returns a callable, and the
                         // trailing call runs it on this runtime's store.
                         game::odulluReklam reward;
                         reward.Payment()(t.runtime());
                     },
                     {{"GameScore", int_max}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace worldtest
