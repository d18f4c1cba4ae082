#include "game/presentation/date_hour.h"

#include <langinfo.h>
#include <locale.h>

#include <array>

#include "engine/ui.h"

namespace game {

namespace {

// The locale's time format without its seconds: the short time. "%r" and "%T" are spelled out
// first, as the C library writes them.
std::string without_seconds(std::string fmt) {
    for (auto [from, to] : std::array<std::pair<const char*, const char*>, 2>{{{"%r", "%I:%M:%S %p"}, {"%T", "%H:%M:%S"}}})
        for (std::size_t at; (at = fmt.find(from)) != std::string::npos;) fmt.replace(at, 2, to);
    for (const char* s : {":%S", ".%S", "%S"})
        for (std::size_t at; (at = fmt.find(s)) != std::string::npos;) fmt.erase(at, std::char_traits<char>::length(s));
    return fmt;
}

std::string format(const char* fmt, const std::tm& t, locale_t loc) {
    std::array<char, 256> buf{};
    std::size_t n = loc ? strftime_l(buf.data(), buf.size(), fmt, &t, loc) : std::strftime(buf.data(), buf.size(), fmt, &t);
    return std::string(buf.data(), n);
}

}  // namespace

clock_texts format_clock(std::time_t when, const char* locale_name) {
    // A locale the machine lacks reads as the plain one.
    locale_t loc = newlocale(LC_TIME_MASK, locale_name ? locale_name : "", static_cast<locale_t>(nullptr));
    if (!loc) loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    std::tm t{};
    localtime_r(&when, &t);
    clock_texts out;
    const std::string date_fmt = loc ? nl_langinfo_l(D_FMT, loc) : "%m/%d/%y";
    const std::string time_fmt = without_seconds(loc ? nl_langinfo_l(T_FMT, loc) : "%H:%M:%S");
    out.short_date = format(date_fmt.c_str(), t, loc);
    out.short_time = format(time_fmt.c_str(), t, loc);
    // The full date: the weekday and month by name in the locale's language, then the short time.
    out.full = format("%A, %B %e, %Y", t, loc);
    if (auto sp = out.full.find("  "); sp != std::string::npos) out.full.erase(sp, 1);
    out.full += " " + out.short_time;
    if (loc) freelocale(loc);
    return out;
}

void DateHour::on_update() {
    // The texts change once a second; making them every frame would cost a locale lookup each.
    const std::time_t now = std::time(nullptr);
    if (now != shown_) {
        shown_ = now;
        clock_texts c = format_clock(now);
        Complete = c.full;
        Date = c.short_date;
        Hour = c.short_time;
    }
    if (Stamp) Stamp->text = Complete;
}

}  // namespace game
