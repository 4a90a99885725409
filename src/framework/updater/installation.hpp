#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"

namespace korvash::framework {

// The per-user installation of the launcher's packages, which keeps versions side by side:
//   <root>/versions/<version>/  one unpacked package each: bin/<program>, share/applications, share/icons
//   <root>/current              a symbolic link to versions/<version>: the version that starts
//   <root>/.update-XXXXXX/      the temporary folder of an install under way
// A version is switched in by replacing `current` with one rename, so whoever starts the launcher gets
// one whole version or the other, and the running version's folder is never touched.
struct Installation {
  std::filesystem::path root;
  std::filesystem::path program;  // the program's path inside a version folder, "bin/korvash-launcher"

  // The installation that `program_file` (a real path, no link on its way) runs from, when it runs from
  // one: <root>/versions/<version>/bin/<program> with <root>/current a link.
  static std::optional<Installation> of_program(const std::filesystem::path& program_file);

  // The program of the version that starts now.
  std::filesystem::path current_program() const { return root / "current" / program; }
};

// The name of a package's only top-level folder.
std::string package_folder_name(std::string_view version);

// One install of the package of `version`, step by step; each step leaves the installation startable
// when the process ends right after it. Dropped, it removes its temporary folder and what is in it.
class PackageInstall {
 public:
  // Removes what earlier, interrupted installs left behind and makes the temporary folder.
  static Result<PackageInstall> begin(const Installation& installation, std::string version);
  PackageInstall(PackageInstall&& other) noexcept;
  PackageInstall& operator=(PackageInstall&&) = delete;
  ~PackageInstall();

  // Where the package is to be downloaded, inside the temporary folder.
  std::filesystem::path package_file() const { return temporary_ / "package.tar.gz"; }

  // Unpacks the (verified) package inside the temporary folder and checks that it holds the program.
  Result<> unpack();
  // Moves the unpacked version beside the others, in place of a folder of the same version that an
  // earlier install left unfinished.
  Result<> place();
  // Points `current` at the new version: one rename.
  Result<> switch_current();

 private:
  PackageInstall(Installation installation, std::string version, std::filesystem::path temporary)
      : installation_(std::move(installation)),
        version_(std::move(version)),
        temporary_(std::move(temporary)) {}

  std::filesystem::path unpacked() const { return temporary_ / "unpacked" / package_folder_name(version_); }
  std::filesystem::path version_folder() const { return installation_.root / "versions" / version_; }

  Installation installation_;
  std::string version_;
  std::filesystem::path temporary_;  // empty once moved from
};

}  // namespace korvash::framework
