#pragma once
// A clock: every frame the local date and time in the machine's own formats (its LC_TIME
// settings): Complete the full date with the short time, Date the short date, Hour the short
// time; Stamp shows Complete.
#include <ctime>
#include <string>

#include "engine/component.h"

namespace engine {
class ui_text;
}

namespace game {

// The three texts of a moment, in the given locale's formats ("" for the machine's; "C" for
// the plain one: 12/25/26, 14:05, Friday, December 25, 2026 14:05).
struct clock_texts {
    std::string full, short_date, short_time;
};
clock_texts format_clock(std::time_t when, const char* locale_name = "");

class DateHour final : public engine::component {
public:
    std::string Date;
    std::string Hour;
    std::string Complete;
    engine::ui_text* Stamp = nullptr;

    void on_update() override;

private:
    std::time_t shown_ = -1;  // the second the texts were made for
};

}  // namespace game
