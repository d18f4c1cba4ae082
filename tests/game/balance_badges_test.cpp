// Every number a scene shows of a balance, or prices in one, has that balance's badge beside it
// (same parent): its mark and its name, so "GameScore", "Money" and "Coins" are never mistaken for
// one another. The texts are found through the fields of the components that fill them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

struct shown_balance {
    const char* component;
    const char* field;  // dots go into nested records
    const char* balance;
};

// What each balance's badge carries.
const std::map<std::string, std::string> marks = {
    {"GameScore", "icon_gamescore"}, {"Money", "icon_money"}, {"Coins", "icon_coins"}};

const shown_balance shown[] = {
    {"MainMenu", "menuGUI.GameScore", "GameScore"},  {"PassangersUI", "gameMoneyText", "GameScore"},
    {"CanvasControl", "fuelFiyat", "GameScore"},     {"CanvasControl", "ToplamDolar", "GameScore"},
    {"PauseMen", "AllScore", "Coins"},               {"RingSport", "ScoreText", "Coins"},
    {"CarSelect", "TotalScore", "Coins"},            {"CarSelector", "MoneyText", "Money"},
    {"PerformanceTuning", "MoneyText", "Money"},     {"CarRepairSystem", "PlayerMoney", "Money"},
    {"RaceSelection", "MoneyText", "Money"},         {"RaceSelection", "TrackPrice", "Money"},
    {"ParkingManager", "FinishScoreText", "GameScore"}, {"FuelBuyScript", "fuelFiyat", "GameScore"},
};

json load(const std::string& file) {
    std::ifstream in(std::string(DRIVESIM_ASSETS_DIR) + "/scenes/" + file);
    return json::parse(in);
}

// The object at a slash path from the scene's roots, or null.
const json* find(const json& scene, const std::string& path) {
    const json* level = &scene.at("objects");
    const json* found = nullptr;
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t to = path.find('/', from);
        if (to == std::string::npos) to = path.size();
        const std::string name = path.substr(from, to - from);
        found = nullptr;
        for (auto& o : *level)
            if (o.value("name", "") == name) found = &o;
        if (!found) return nullptr;
        static const json none = json::array();
        level = found->contains("children") ? &found->at("children") : &none;
        from = to + 1;
    }
    return found;
}

bool has_badge(const json& parent, const std::string& balance) {
    for (auto& child : parent.value("children", json::array())) {
        if (child.value("name", "") != "Balance" + balance) continue;
        bool icon = false, name = false;
        for (auto& part : child.value("children", json::array()))
            for (auto& c : part.value("components", json::array())) {
                if (c.value("type", "") == "Image" && c.value("sprite", "") == marks.at(balance)) icon = true;
                if (c.value("type", "") == "Text" && c.value("text", "") == balance) name = true;
            }
        return icon && name;
    }
    return false;
}

TEST(BalanceBadges, EveryShownBalanceHasItsOwnNameAndMarkBesideIt) {
    const json list = load("build_list.json");
    int checked = 0;
    for (auto& entry : list.at("scenes")) {
        const std::string file = entry.at("file");
        const json scene = load(file);
        std::function<void(const json&)> walk = [&](const json& o) {
            for (auto& c : o.value("components", json::array()))
                for (auto& s : shown) {
                    if (c.value("type", "") != s.component) continue;
                    const json* field = &c;
                    std::string rest = s.field;
                    for (std::size_t dot; field && (dot = rest.find('.')) != std::string::npos; rest = rest.substr(dot + 1))
                        field = field->contains(rest.substr(0, dot)) ? &field->at(rest.substr(0, dot)) : nullptr;
                    if (!field || !field->contains(rest) || !field->at(rest).is_string()) continue;
                    const std::string path = field->at(rest);
                    SCOPED_TRACE(file + ": " + s.component + "." + s.field + " = " + path);
                    const std::size_t slash = path.rfind('/');
                    ASSERT_NE(slash, std::string::npos);
                    const json* parent = find(scene, path.substr(0, slash));
                    ASSERT_NE(parent, nullptr);
                    EXPECT_TRUE(has_badge(*parent, s.balance)) << "no " << s.balance << " badge beside it";
                    ++checked;
                }
            for (auto& child : o.value("children", json::array())) walk(child);
        };
        for (auto& root : scene.at("objects")) walk(root);
    }
    // A component this table misses still shows its amount through a text that reads "0 $" until
    // filled: each of those has some balance's badge beside it.
    for (auto& entry : list.at("scenes")) {
        const std::string file = entry.at("file");
        const json scene = load(file);
        std::function<void(const json&, const std::string&)> walk = [&](const json& o, const std::string& path) {
            const std::string here = path.empty() ? o.value("name", "") : path + "/" + o.value("name", "");
            for (auto& child : o.value("children", json::array())) {
                for (auto& c : child.value("components", json::array()))
                    if (c.value("type", "") == "Text" && c.value("text", "") == "0 $") {
                        bool badge = false;
                        for (auto& m : marks) badge = badge || has_badge(o, m.first);
                        EXPECT_TRUE(badge) << file << ": " << here << "/" << child.value("name", "") << " shows an amount with no badge";
                    }
                walk(child, here);
            }
        };
        for (auto& root : scene.at("objects")) walk(root, "");
    }
    // The menu, twenty levels' HUDs, their bus money, the garage's four, the rim shop and three
    // vehicle choices at least.
    EXPECT_GT(checked, 50);
}

}  // namespace
