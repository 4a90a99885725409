/*
 * Tests revealing a path in the file manager and opening a path with the desktop's default
 * handler, each against a test-made environment. PrivateBus forks a dbus-daemon with a generated
 * config and reads its address from the child's stdout. FileManagerTest points
 * DBUS_SESSION_BUS_ADDRESS at that bus, so the code under test reaches only the fake there.
 * FakeFileManager connects to the bus, registers ShowItems on a GMainContext of its own, claims
 * the file manager's well-known name and records each call from a dispatcher thread under a mutex.
 * The default-handler tests instead redirect the XDG folders so a script the test writes is the
 * handler for folders.
 */
#include "platform/file_manager.hpp"

#include <gio/gio.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "support/scoped_env.hpp"
#include "support/temp_folder.hpp"

namespace korvash::platform {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempFolder;
using testing::write_file;

// A session bus of the test's own, which knows no services, so nothing on the machine answers on it.
class PrivateBus {
 public:
  // Writes a config that listens on a socket inside the folder and lets any client send, receive
  // and own names, then starts dbus-daemon with it; on any failure address_ stays empty, which
  // every test using the bus checks first.
  explicit PrivateBus(const fs::path& folder) {
    const auto config = folder / "bus.conf";
    write_file(config, "<busconfig><type>session</type><listen>unix:tmpdir=" + folder.string() +
                           "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow "
                           "send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                           "<allow own=\"*\"/></policy></busconfig>");
    int out[2];
    // When the pipe cannot be made, pid_ stays -1, so the destructor does nothing and the address
    // is empty.
    if (::pipe(out) != 0) return;
    // A failed fork also leaves pid_ at -1; the parent then closes the only write end and reads
    // end of file at once.
    pid_ = ::fork();
    // In the child, PR_SET_PDEATHSIG kills the daemon if the test process dies without running the
    // destructor, and stdout becomes the pipe so --print-address=1 writes the address into it.
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::dup2(out[1], STDOUT_FILENO);
      // Its complaints about fd limits and the like are not the test's business.
      ::close(STDERR_FILENO);
      // If execlp fails, the child exits with 127 without writing, so the parent reads end of file
      // and keeps an empty address.
      const std::string config_argument = "--config-file=" + config.string();
      ::execlp("dbus-daemon", "dbus-daemon", config_argument.c_str(), "--nofork", "--print-address=1",
               nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    // Reads one byte at a time up to the first newline: the daemon prints its address as one line
    // and keeps running, so reading to end of file would block until it exits.
    for (char c; ::read(out[0], &c, 1) == 1 && c != '\n';) address_ += c;
    ::close(out[0]);
  }
  // Copies are refused because two owners would signal and reap the same child twice.
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;
  // Terminates the daemon and reaps it so no zombie outlives the test.
  ~PrivateBus() {
    // Covers both a failed pipe and a failed fork, where no child exists.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }

  // Empty when the daemon could not be started or printed nothing.
  const std::string& address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
};

// Plays a file manager on the bus and keeps the items it was asked to show.
class FakeFileManager {
 public:
  // Connects as a plain bus client, registers the ShowItems object, claims the name, then starts
  // the thread that serves calls.
  explicit FakeFileManager(const std::string& address) {
    connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    // Returns before the dispatcher starts, which is why the destructor checks both joinable and
    // connection_.
    if (connection_ == nullptr) return;
    // Describes ShowItems as taking an array of URIs and a startup id and returning nothing.
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
        "<node><interface name='org.freedesktop.FileManager1'><method name='ShowItems'>"
        "<arg type='as' name='uris' direction='in'/><arg type='s' name='startup_id' direction='in'/>"
        "</method></interface></node>",
        nullptr);
    // Only method calls are handled; the property slots are null because the interface has none.
    static const GDBusInterfaceVTable vtable = {&FakeFileManager::on_call, nullptr, nullptr, {}};
    // Calls are dispatched in the context that is the thread's default when the object is registered.
    g_main_context_push_thread_default(context_);
    // this is the user data, handed back to on_call as self.
    g_dbus_connection_register_object(connection_, "/org/freedesktop/FileManager1", node->interfaces[0],
                                      &vtable, this, nullptr, nullptr);
    // Restores the previous default so later GLib work on this thread does not land on context_.
    g_main_context_pop_thread_default(context_);
    g_dbus_node_info_unref(node);
    // The name is claimed only after the object is registered, so a call sent as soon as the name
    // appears finds the method; the reply is discarded, and a failed request leaves owned null.
    GVariant* owned = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.FileManager1", 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
        nullptr, nullptr);
    if (owned != nullptr) g_variant_unref(owned);
    // Running the loop on its own thread lets the fake answer while the test thread is blocked in
    // a synchronous call.
    dispatcher_ = std::jthread([this] { g_main_loop_run(loop_); });
  }
  FakeFileManager(const FakeFileManager&) = delete;
  FakeFileManager& operator=(const FakeFileManager&) = delete;
  // Stops and joins the dispatcher before closing the connection, and frees the loop and context
  // last because the thread was using them.
  ~FakeFileManager() {
    g_main_loop_quit(loop_);
    if (dispatcher_.joinable()) dispatcher_.join();
    if (connection_ != nullptr) {
      g_dbus_connection_close_sync(connection_, nullptr, nullptr);
      g_object_unref(connection_);
    }
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }

  // Returns a copy taken under the lock, so the test reads a snapshot while the dispatcher may
  // still append.
  std::vector<std::vector<std::string>> calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  // Each recorded call is the URIs in order followed by the startup id as the last string; one URI
  // with an empty id gives two strings.
  static void on_call(GDBusConnection*, const char*, const char*, const char*, const char*,
                      GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    const char** uris = nullptr;
    const char* startup_id = nullptr;
    // ^a&s yields a new array of pointers into the variant's own strings, so only the array is
    // freed afterwards; &s borrows the id the same way.
    g_variant_get(parameters, "(^a&s&s)", &uris, &startup_id);
    // Copies the strings before the array is freed and while the variant still holds them.
    std::vector<std::string> call(uris, uris + g_strv_length(const_cast<char**>(uris)));
    call.emplace_back(startup_id);
    g_free(uris);
    auto* manager = static_cast<FakeFileManager*>(self);
    {
      std::lock_guard lock(manager->mutex_);
      manager->calls_.push_back(std::move(call));
    }
    // A null value is an empty reply, which completes the caller's synchronous call.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  // Declared before loop_, which is created on this context, so the loop's initializer sees a live
  // context.
  GMainContext* context_ = g_main_context_new();
  GMainLoop* loop_ = g_main_loop_new(context_, FALSE);
  GDBusConnection* connection_ = nullptr;
  // Guards calls_ between the dispatcher thread and the test thread.
  std::mutex mutex_;
  std::vector<std::vector<std::string>> calls_;
  std::jthread dispatcher_;
};

// Member order matters: the folder exists before the bus writes its config there, and the address
// is known before it is put into the environment.
class FileManagerTest : public ::testing::Test {
 protected:
  TempFolder folder;
  PrivateBus bus{folder.path()};
  ScopedEnv bus_env{"DBUS_SESSION_BUS_ADDRESS", bus.address()};
};

// Expects exactly one ShowItems call whose URI has the space percent-encoded, "Korvash CE"
// becoming "Korvash%20CE", and whose startup id is empty.
TEST_F(FileManagerTest, RevealAsksTheFileManagerToShowTheItem) {
  // An empty address means the daemon never started, and the test stops here.
  ASSERT_FALSE(bus.address().empty());
  FakeFileManager manager(bus.address());
  fs::create_directories(folder / "Korvash CE");

  ASSERT_EQ(reveal_in_file_manager(folder / "Korvash CE"), Result<>());
  EXPECT_THAT(manager.calls(), ::testing::ElementsAre(::testing::ElementsAre(
                                   "file://" + folder.path().string() + "/Korvash%20CE", "")));
}

// No fake is running, so nothing owns the name on the private bus, and the error is expected to
// name the missing service.
TEST_F(FileManagerTest, RevealWithoutAFileManagerFails) {
  ASSERT_FALSE(bus.address().empty());
  auto revealed = reveal_in_file_manager(folder.path());
  ASSERT_FALSE(revealed);
  EXPECT_THAT(revealed.error(), ::testing::HasSubstr("org.freedesktop.FileManager1"));
}

// The desktop's handler for folders is a script of ours, found through the XDG folders.
TEST(OpenWithDefaultHandler, StartsTheDesktopsHandlerForFolders) {
  TempFolder folder;
  // The system-wide XDG lists point at a folder that does not exist, so only the test's desktop
  // entry and mimeapps.list are found.
  ScopedEnv data("XDG_DATA_HOME", (folder / "data").string()),
      data_dirs("XDG_DATA_DIRS", (folder / "none").string()),
      config("XDG_CONFIG_HOME", (folder / "config").string()),
      config_dirs("XDG_CONFIG_DIRS", (folder / "none").string());
  const auto opener = folder / "opener.sh";
  // The script creates "opened" inside the folder it gets as its first argument, which %f in the
  // Exec line supplies.
  write_file(opener, "#!/bin/sh\ntouch \"$1/opened\"\n");
  // owner_all makes the script executable.
  fs::permissions(opener, fs::perms::owner_all);
  write_file(folder / "data/applications/korvash-test-opener.desktop",
             "[Desktop Entry]\nType=Application\nName=Opener\nExec=" + opener.string() +
                 " %f\nMimeType=inode/directory;\n");
  // Makes the test's desktop entry the default for inode/directory.
  write_file(folder / "config/mimeapps.list",
             "[Default Applications]\ninode/directory=korvash-test-opener.desktop\n");
  fs::create_directories(folder / "game");

  ASSERT_EQ(open_with_default_handler(folder / "game"), Result<>());
  // The handler runs on its own; the deadline only keeps a broken run from hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Polls every 10 ms until the marker file appears or the deadline passes.
  while (!fs::exists(folder / "game/opened") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(fs::exists(folder / "game/opened"));
}

// A path that does not exist should fail with the system's text for ENOENT.
TEST(OpenWithDefaultHandler, FailsWithTheSystemsTextForAMissingPath) {
  TempFolder folder;
  auto opened = open_with_default_handler(folder / "missing");
  ASSERT_FALSE(opened);
  EXPECT_THAT(opened.error(), ::testing::HasSubstr("No such file or directory"));
}

}  // namespace
}  // namespace korvash::platform
