/*
 * Shows or opens files through GIO, and both functions first turn the path into an absolute file
 * URI. Revealing asks the session bus's FileManager1 service to show the item, blocking up to five
 * seconds. Opening hands the URI to the desktop's default application. A GLib error is freed once
 * its message is copied into the failure.
 */
#include "platform/file_manager.hpp"

#include <gio/gio.h>

#include <memory>
#include <string>
#include <system_error>

#include "platform/linux/glib_ptr.hpp"
#include "platform/os_error.hpp"

namespace korvash::platform {
namespace {

// A file manager that is installed but not running is started by the bus; give it that long.
constexpr int kShowItemsTimeoutMs = 5000;

std::string take_message(GError* error) {
  std::string message = error->message;
  g_error_free(error);
  return message;
}

Result<GCharPtr> file_uri(const std::filesystem::path& path) {
  std::error_code code;
  // Made absolute first because g_filename_to_uri refuses a relative path.
  auto absolute = std::filesystem::absolute(path, code);
  if (code) return fail(os_error_text(code));
  GError* error = nullptr;
  GCharPtr uri(g_filename_to_uri(absolute.c_str(), nullptr, &error));
  if (!uri) return fail(take_message(error));
  return uri;
}

}  // namespace

Result<> reveal_in_file_manager(const std::filesystem::path& path) {
  auto uri = file_uri(path);
  if (!uri) return fail(uri.error());

  GError* error = nullptr;
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (!bus) return fail(take_message(error));

  const char* uris[] = {uri->get(), nullptr};
  // The second argument is a startup-notification id, which we do not have.
  GVariant* arguments = g_variant_new("(^ass)", uris, "");
  // The floating arguments variant is consumed by this call, so it needs no owner of its own.
  GVariantPtr reply(
      g_dbus_connection_call_sync(bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                  "org.freedesktop.FileManager1", "ShowItems", arguments, nullptr,
                                  G_DBUS_CALL_FLAGS_NONE, kShowItemsTimeoutMs, nullptr, &error));
  // Only whether a reply arrived matters; its content is never read.
  if (!reply) return fail(take_message(error));
  return {};
}

Result<> open_with_default_handler(const std::filesystem::path& path) {
  auto uri = file_uri(path);
  if (!uri) return fail(uri.error());

  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri->get(), nullptr, &error)) return fail(take_message(error));
  return {};
}

}  // namespace korvash::platform
