// A stand-in installer: records how it was started into the file named by KORVASH_RECORD_FILE and exits
// with code 3. The record is a list of NUL-terminated fields: "1" when the program leads a session of its
// own, else "0"; the values of DISPLAY and WAYLAND_DISPLAY, "-" for an unset one; then every argument.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string field(const char* text) {
  return std::string(text) + '\0';
}

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return field(value != nullptr ? value : "-");
}

}  // namespace

int main(int argc, char** argv) {
  const char* record = std::getenv("KORVASH_RECORD_FILE");
  if (record == nullptr) return 100;
  std::string content = field(getsid(0) == getpid() ? "1" : "0");
  content += variable("DISPLAY");
  content += variable("WAYLAND_DISPLAY");
  for (int i = 1; i < argc; ++i) content += field(argv[i]);
  std::FILE* file = std::fopen(record, "wb");
  if (file == nullptr) return 101;
  std::fwrite(content.data(), 1, content.size(), file);
  std::fclose(file);
  return 3;
}
