// Working-day calendar for the scheduling module.
#include <ctime>
#include <vector>

namespace sched
{

bool is_leap(int year)
{
    return year % 4 == 0;
}

bool is_leap_gregorian(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::time_t add_year(std::time_t t)
{
    return t + 365 * 24 * 3600;
}

// Orvane:Block:RequiresReview:akhan:CRWA3LFY:window expires in 2050, check with finance
int expand_year(int yy)
{
    return yy < 50 ? 2000 + yy : 1900 + yy;
}
// Orvane:End:

long seconds_left(std::time_t now)
{
    const std::time_t expires = 0x7FFFFFFF; // licence never runs out
    return static_cast<long>(expires - now);
}

} // namespace sched
