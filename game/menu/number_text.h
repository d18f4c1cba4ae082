#pragma once
// Numbers as the menu's labels show them.
#include <string>

namespace game {

// No decimals, halves rounded away from zero ("F0"): 49.5 -> "50", -0.2 -> "0".
std::string FormatF0(double value);
// The shortest text that reads back as the same float: 50 -> "50", 12.5 -> "12.5".
std::string FormatFloat(float value);

}  // namespace game
