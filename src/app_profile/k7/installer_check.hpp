#pragma once

#include <filesystem>
#include <string>

#include "base/result.hpp"

namespace korvash::k7 {

// Makes sure a downloaded installer is still there and is a Windows program before anything runs it:
// security software may have taken it away, and a server may have answered with an error page.
Result<> check_downloaded_installer(const std::filesystem::path& installer, const std::string& url);

}  // namespace korvash::k7
