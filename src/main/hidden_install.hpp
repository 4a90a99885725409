#pragma once

#include <string>

namespace korvash {

// What the launcher does when it is started as `<launcher> --hidden-install <installer> <arguments>`:
// runs the installer with the argument text where it can show nothing, waits for it and gives its exit
// code, or 1 when it could not be started.
int hidden_install(const std::string& installer_path, const std::string& argument_text);

}  // namespace korvash
