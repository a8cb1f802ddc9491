// The name of the user running the program (stands in for the network logon name).
#pragma once

#include <string>

namespace orv
{

// From the password database, else $USER, else the numeric user id.
[[nodiscard]] std::string CurrentUserName();

} // namespace orv
