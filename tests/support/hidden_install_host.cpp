// Plays the launcher around hidden-install mode, since the launcher itself is not built with the tests:
//   host --hidden-install <installer> <argument text>   what the launcher does in that mode;
//   host elevate <result file> <installer> <argument text>   runs the installer elevated and hidden
//   through a second copy of this program, as the launcher does, and writes "ok" or the error text.
#include <cstdio>
#include <string>
#include <string_view>

#include "app_profile/elevated_install.hpp"
#include "main/hidden_install.hpp"

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (argc >= 4 && mode == "--hidden-install") return korvash::hidden_install(argv[2], argv[3]);
  if (argc != 5 || mode != "elevate") return 2;

  const auto installed =
      korvash::run_elevated_hidden_install(korvash::platform::system_process_launcher(), argv[3], argv[4]);
  const std::string result = installed ? "ok" : installed.error();
  std::FILE* file = std::fopen(argv[2], "wb");
  if (file == nullptr) return 2;
  std::fwrite(result.data(), 1, result.size(), file);
  std::fclose(file);
  return 0;
}
