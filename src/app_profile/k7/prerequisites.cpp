/*
 * Checks for and installs the game's three runtimes: DirectX, the Visual C++ redistributable and
 * .NET Framework. DirectX counts as present when a DLL sits in the system folder; the other two
 * count as present when registry queries run through the process launcher succeed. RuntimeSetup
 * walks the three in a fixed order, skipping each runtime that is present and otherwise looking
 * for its installer in the install folder. An installer found there runs elevated on the blocking
 * pool, and each outcome is logged through the profile rather than returned.
 */
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

#include "app_profile/elevated_install.hpp"
#include "app_profile/k7/korvash_profile.hpp"
#include "platform/path_text.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDotnetKey =
    R"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\NET Framework Setup\NDP\v4\Full)";
constexpr std::array<std::string_view, 2> kVcredistKeys = {
    R"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\VisualStudio\14.0\VC\Runtimes\x86)",
    R"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\VisualStudio\14.0\VC\Runtimes\x64)",
};
// Only the first of these that the install folder holds is run.
constexpr std::array<std::string_view, 3> kVcredistInstallers = {"VC_redist.x64.exe", "VC_redist.x86.exe",
                                                                 "vcredist_x86.exe"};

bool file_exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// A query that could not run at all counts as a key that is not there.
bool registry_key_exists(platform::ProcessLauncher& launcher, std::string_view key) {
  // Only an exit code of zero counts as present; any other code counts as absent.
  return launcher.run_registry_query(key) == 0u;
}

// One pass over the three runtimes. Each missing one is installed from its installer in the install
// folder, when the folder has one; every outcome is one line of the profile's log.
class RuntimeSetup {
 public:
  RuntimeSetup(const KorvashProfile& profile, const fs::path& install_path, const fs::path& temp_dir,
               const ProfileServices& services)
      : profile_(profile), install_path_(install_path), temp_dir_(temp_dir), services_(services) {}

  void run() {
    profile_.log("Starting runtime dependency installation...");
    profile_.log(fmt::format("Install folder: {}", platform::path_text_lossy(install_path_)));
    directx();
    vcredist();
    dotnet();
  }

 private:
  void directx() {
    // The step functions return void, so returning the log call simply ends the step early.
    if (profile_.is_directx_installed()) return profile_.log("DirectX already installed. Skipping.");
    const fs::path setup = install_path_ / "directxredist" / "DXSETUP.exe";
    // An already unpacked DXSETUP.exe in directxredist is preferred over the packed
    // redistributable, which would need an extraction step first.
    if (file_exists(setup)) {
      profile_.log("Installing DirectX (DXSETUP.exe)...");
      return report(install(setup, "/silent"), "DirectX installation successful.",
                    "DirectX installation failed: {}");
    }
    const fs::path redistributable = install_path_ / "directx_Jun2010_redist.exe";
    if (!file_exists(redistributable))
      return profile_.log("DirectX installer not found in game folder. Skipping.");

    profile_.log("Installing DirectX (directx_Jun2010_redist.exe)...");
    const fs::path unpacked = temp_dir_ / "directx_redist";
    std::error_code ignored;
    fs::create_directories(unpacked, ignored);
    // The redistributable only unpacks itself, quietly; the DXSETUP.exe it leaves installs.
    const auto extracted =
        install(redistributable, fmt::format("/Q /C /T:{}", platform::path_text_lossy(unpacked)));
    // A failed extraction returns here, before the cleanup at the end of the step.
    if (!extracted) return profile_.log(fmt::format("DirectX extraction failed: {}", extracted.error()));
    if (file_exists(unpacked / "DXSETUP.exe")) {
      report(install(unpacked / "DXSETUP.exe", "/silent"), "DirectX installation successful.",
             "DirectX DXSETUP failed: {}");
    } else {
      profile_.log("DXSETUP.exe not found after extraction. DirectX may not have been installed.");
    }
    // Removal errors are ignored; a leftover folder does not affect the other runtimes.
    fs::remove_all(unpacked, ignored);
  }

  void vcredist() {
    if (profile_.is_vcredist_installed())
      return profile_.log("VC++ Redistributable already installed. Skipping.");
    // Candidates are tried in array order, so VC_redist.x64.exe wins when several installers are
    // present.
    const auto* name = std::ranges::find_if(kVcredistInstallers, [this](std::string_view candidate) {
      return file_exists(install_path_ / candidate);
    });
    if (name == kVcredistInstallers.end())
      return profile_.log("VC++ Redistributable installer not found in game folder. Skipping.");
    profile_.log(fmt::format("Installing VC++ Redistributable ({})...", *name));
    report(install(install_path_ / *name, "/install /quiet /norestart"),
           "VC++ Redistributable installation successful.", "VC++ Redistributable installation failed: {}");
  }

  void dotnet() {
    if (profile_.is_dotnet_installed()) return profile_.log(".NET Framework already installed. Skipping.");
    const fs::path installer = install_path_ / "dotnetfx.exe";
    if (!file_exists(installer)) return profile_.log(".NET Framework installer not found. Skipping.");
    profile_.log("Installing .NET Framework...");
    report(install(installer, "/q /norestart"), ".NET Framework installation successful.",
           ".NET Framework installation failed: {}");
  }

  // Every installer runs elevated on the blocking pool, and its outcome comes back as a Result for
  // report.
  Result<> install(const fs::path& installer, const std::string& arguments) {
    return run_elevated_installer_task(*services_.launcher, *services_.blocking_pool, installer, arguments);
  }

  void report(const Result<>& outcome, std::string_view success,
              fmt::format_string<const std::string&> failure) {
    // The error text fills the {} of the failure pattern, for example "DirectX installation
    // failed: " followed by the error.
    profile_.log(outcome ? std::string(success) : fmt::format(failure, outcome.error()));
  }

  // All four members are references, so a RuntimeSetup must not outlive the profile and the fields
  // it was built from.
  const KorvashProfile& profile_;
  const fs::path& install_path_;
  const fs::path& temp_dir_;
  const ProfileServices& services_;
};

}  // namespace

bool KorvashProfile::is_directx_installed() const {
  const auto system32 = services_.launcher->system32_dir();
  // A missing system folder counts as DirectX not installed.
  return system32 && file_exists(*system32 / "d3dx9_43.dll");
}

bool KorvashProfile::is_dotnet_installed() const {
  return registry_key_exists(*services_.launcher, kDotnetKey);
}

bool KorvashProfile::is_vcredist_installed() const {
  bool found = false;
  // Both keys are always asked for.
  for (const std::string_view key : kVcredistKeys)
    found = registry_key_exists(*services_.launcher, key) || found;
  return found;
}

// Nothing here fails the install it follows.
void KorvashProfile::install_runtime_dependencies() const {
  // The temporary is built and run in one statement, so its references to this profile's fields
  // stay valid throughout.
  RuntimeSetup(*this, install_path_, temp_dir_, services_).run();
}

}  // namespace korvash::k7
