#pragma once

#include <string>

#include "base/result.hpp"
#include "core/services.hpp"

namespace korvash {

// The two commands the dispatcher answers itself.

// The platform's own name: "windows" on Windows, "linux" here.
Result<std::string> get_os();

// Marks that the launcher is installing its own update, so closing the window really closes it.
Result<> set_updating_launcher(Services& services);

}  // namespace korvash
