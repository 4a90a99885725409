/*
 * Checks the Dispatcher, which routes each invoke from the page by command name through a command
 * table. Arguments are read in table order, and the first bad one rejects the call. Reply objects
 * keep their keys in byte order, and a body's error becomes a rejection with its text unchanged. A
 * command runs in place, one at a time on the shared SerialWorker, or side by side as a task on
 * TaskRuntime. Each test builds a Dispatcher over a shared State, Services, runtime and file
 * worker, using either the real table or a small table of its own, and waits on replies through
 * ReplyCapture.
 */
#include "main/dispatcher.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "main/command_table.hpp"
#include "support/rendezvous.hpp"
#include "support/reply_capture.hpp"
#include "support/temp_folder.hpp"

namespace korvash {
namespace {

using nlohmann::json;
using testing::ReplyCapture;

// One state, one services object, one task runtime and one file worker are shared by every
// dispatcher in a test. The default dispatcher uses the real command table.
class DispatcherTest : public ::testing::Test {
 protected:
  // Sends one message and waits for its reply.
  framework::ReplyValue call(Dispatcher& target, std::string command, json args) {
    ReplyCapture capture;
    target.handle_invoke({std::move(command), std::move(args), nullptr, capture.handle()});
    // capture.wait gives an empty optional if no reply came. The EXPECT records that, and the
    // fallback rejection still gives the caller a value to compare.
    auto reply = capture.wait();
    EXPECT_TRUE(reply) << "no reply";
    return reply.value_or(std::unexpected(json("no reply")));
  }
  framework::ReplyValue call(std::string command, json args) {
    return call(dispatcher, std::move(command), std::move(args));
  }

  StatePtr state = std::make_shared<State>();
  ServicesPtr services = std::make_shared<Services>();
  TaskRuntime runtime;
  SerialWorker file_worker;
  Dispatcher dispatcher{state, services, runtime, file_worker};
};

TEST_F(DispatcherTest, TableHoldsEveryCommandOnceWithItsPlace) {
  std::set<std::string_view> names;
  std::map<Runs, int> places;
  for (const auto& row : command_table()) {
    // insert's second is false for a name seen before, so a duplicate fails with that name in the
    // message.
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    ++places[row.runs];
  }
  // 54 commands split 14 in place, 22 on the file worker and 18 as tasks; adding or moving a
  // command changes these counts.
  EXPECT_EQ(names.size(), 54u);
  EXPECT_EQ(places, (std::map<Runs, int>{{Runs::in_place, 14}, {Runs::file_worker, 22}, {Runs::task, 18}}));
}

TEST_F(DispatcherTest, UnknownNamesAreRejectedWithTheNameAsReceived) {
  // Wrong case, an empty name, a trailing space and a name with separators all fail to match, and
  // the reply quotes the name exactly as sent.
  for (const char* name : {"Init", "", "get_os ", "framework:window|hide"}) {
    EXPECT_EQ(call(name, json::object()),
              std::unexpected(json(std::string("command ") + name + " not found")))
        << name;
  }
}

struct Rejection {
  const char* command;
  const char* arguments;
  std::string reply;  // the rejection text
};

TEST_F(DispatcherTest, ArgumentsAreReadInTableOrderAndTheFirstFailureRejects) {
  // The mod commands refuse to touch files until init has fixed the folders: their arguments were read.
  const std::string before_init =
      "The launcher has not finished starting: its folders are not known yet. Try again in a moment.";
  // Each rejection names the failing key and the command, then what was wrong: a missing key, a
  // null where a string is required, or a u32 that is negative, one past its largest value (2^32)
  // or fractional. A call whose arguments all read well reaches the body, which refuses with the
  // before-init text. reveal_mod_folder shows that modId may be absent or null but not a number,
  // and write_mod_file_content reports the missing content after its other keys have read well.
  const std::vector<Rejection> cases = {
      {"stop_game", "{}",
       "invalid args `profile` for command `stop_game`: command stop_game missing required key profile"},
      {"stop_game", R"({"profile":null})",
       "invalid args `profile` for command `stop_game`: invalid type: null, expected a string"},
      {"enable_mod", R"({"profile":"latest","modId":"m","loadOrder":-1})",
       "invalid args `loadOrder` for command `enable_mod`: invalid value: integer `-1`, expected u32"},
      {"enable_mod", R"({"profile":"latest","modId":"m","loadOrder":4294967296})",
       "invalid args `loadOrder` for command `enable_mod`: invalid value: integer `4294967296`, expected "
       "u32"},
      {"enable_mod", R"({"profile":"latest","modId":"m","loadOrder":2.5})",
       "invalid args `loadOrder` for command `enable_mod`: invalid type: floating point `2.5`, expected u32"},
      {"enable_mod", R"({"profile":"latest","modId":"m","loadOrder":0})", before_init},
      {"reveal_mod_folder", R"({"profile":"beta"})", before_init},
      {"reveal_mod_folder", R"({"profile":"beta","modId":null})", before_init},
      {"reveal_mod_folder", R"({"profile":"beta","modId":5})",
       "invalid args `modId` for command `reveal_mod_folder`: invalid type: integer `5`, expected a string"},
      {"write_mod_file_content", R"({"profile":"beta","modId":"m","filename":"f","loadOrder":1})",
       "invalid args `content` for command `write_mod_file_content`: "
       "command write_mod_file_content missing required key content"},
      // Task commands read their arguments on the worker, with the same texts.
      {"launch", R"({"appName":"Korvash"})",
       "invalid args `profile` for command `launch`: command launch missing required key profile"},
      {"download_and_install",
       R"({"appName":"Korvash","profile":"latest","zipUrls":"http://x","sigUrls":[]})",
       R"(invalid args `zipUrls` for command `download_and_install`: invalid type: string "http://x", expected a sequence)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(c.command, json::parse(c.arguments)), std::unexpected(json(c.reply)))
        << c.command << " " << c.arguments;
  }
}

// Before init every folder of the state is empty, so whatever these commands built from it would land in
// the working folder: settings.json, an install, an uninstall, a mods folder.
TEST_F(DispatcherTest, CommandsThatNeedTheLaunchersFoldersRefuseBeforeInit) {
  const std::string before_init =
      "The launcher has not finished starting: its folders are not known yet. Try again in a moment.";
  const json edition = {{"appName", "Korvash"}, {"profile", "latest"}};
  const auto edition_and = [&](json more) {
    more.update(edition);
    return more;
  };
  const json manifest_url = {{"manifestUrl", "http://127.0.0.1:9/manifest.json"}};
  // Each of these would build a path from an empty folder, so any stray write would land in the
  // working folder.
  const std::vector<std::pair<std::string, json>> cases = {
      {"set_download_location", {{"path", "chosen"}}},
      {"set_download_location", json::object()},
      {"set_profile_location", {{"profile", "beta"}, {"path", "chosen"}}},
      {"get_profile_location", {{"profile", "beta"}}},
      {"save_installed_version", {{"appName", "Korvash"}, {"profile", "beta"}, {"version", "1.0"}}},
      {"detect_installed_version", edition},
      {"exists", edition},
      {"reveal_folder", edition},
      {"get_install_path", edition},
      {"launch", edition},
      {"download_and_install",
       edition_and({{"zipUrls", json::array({"http://127.0.0.1:9/a.zip"})}, {"sigUrls", json::array()}})},
      {"patch_update", edition_and(manifest_url)},
      {"verify_files", edition_and(manifest_url)},
      {"uninstall", edition_and(manifest_url)},
      {"get_mods_dir", {{"profile", "latest"}}},
      {"save_mod_manifest", json::parse(R"({"profile":"latest","manifest":{"version":1,"mods":[]}})")},
  };
  testing::TempFolder working;
  const auto previous = std::filesystem::current_path();
  // The process's working folder is changed for this test, and only EXPECTs run until it is
  // restored, so the restore always happens.
  std::filesystem::current_path(working.path());
  for (const auto& [command, arguments] : cases) {
    EXPECT_EQ(call(command, arguments), std::unexpected(json(before_init))) << command << " " << arguments;
  }
  std::filesystem::current_path(previous);
  // Nothing may have been written in the working folder, and the settings must still equal their
  // defaults.
  EXPECT_TRUE(std::filesystem::is_empty(working.path()));
  EXPECT_EQ(state->read()->settings, Settings{});
}

TEST_F(DispatcherTest, AbsentAndNullMeanTheSameForAnArgumentThatTakesNull) {
  // Both calls get the before-init rejection, since init never ran; what matters is that the two
  // replies are equal.
  EXPECT_EQ(call("set_download_location", json::object()),
            call("set_download_location", json{{"path", nullptr}}));
}

TEST_F(DispatcherTest, DispatcherAnswersItsOwnCommands) {
  EXPECT_EQ(call("get_os", json::object()), json("linux"));
  // get_os ignores any arguments it is sent.
  EXPECT_EQ(call("get_os", json{{"anything", 1}}), json("linux"));

  // Repeated calls each answer null, and the flag ends up set in the shared Services.
  EXPECT_EQ(call("set_updating_launcher", json::object()), json(nullptr));
  EXPECT_EQ(call("set_updating_launcher", json::object()), json(nullptr));
  EXPECT_TRUE(services->updating_launcher.load());
}

TEST_F(DispatcherTest, SuppliedValuesAreNeverTakenFromTheMessage) {
  state->write()->settings.initialized = true;
  // The message's "state" and "appHandle" keys are ignored; the answer comes from the dispatcher's
  // own state, where initialized was set to true.
  EXPECT_EQ(call("is_initialized",
                 json{{"state", json{{"settings", json{{"initialized", false}}}}}, {"appHandle", 1}}),
            json(true));
}

// A record whose JSON is built with its keys out of order, at two depths.
struct Nested {
  int b = 2;
};
// Writes "z" before "a", "y" before "b" and "k2" before "k1" inside an array, while the expected
// reply has the keys sorted at each depth.
void to_json(json& out, const Nested& nested) {
  out = json::object();
  out["z"] = nested.b;
  out["a"] = json{{"y", 1}, {"b", json::array({json{{"k2", 0}, {"k1", 0}}})}};
}

TEST_F(DispatcherTest, ReplyObjectsCarryTheirKeysInByteOrderAtEveryDepth) {
  // command takes a name, where the command runs, its body and then its argument readers; this one
  // reads none.
  std::vector<Command> table = {command("nested", Runs::in_place, [] { return Result<Nested>(Nested{}); })};
  // A dispatcher given its own table knows only those rows but shares the fixture's state and
  // workers.
  Dispatcher own{state, services, runtime, file_worker, table};
  auto reply = call(own, "nested", json::object());
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->dump(), R"({"a":{"b":[{"k1":0,"k2":0}],"y":1},"z":2})");
}

TEST_F(DispatcherTest, TaskCommandsRunSideBySideAndInPlaceCommandsAnswerMeanwhile) {
  // Each slow call blocks until two callers have arrived, so the replies come only if both tasks
  // run at the same time.
  testing::Rendezvous both_tasks(2);
  std::vector<Command> table = {
      command(
          "slow", Runs::task, [&](std::string) -> Result<bool> { return both_tasks.arrive_and_wait(); },
          arg::string("url")),
      command("quick", Runs::in_place, [] { return Result<std::string>("here"); }),
  };
  Dispatcher own{state, services, runtime, file_worker, table};

  ReplyCapture first, second;
  own.handle_invoke({"slow", json{{"url", "a"}}, nullptr, first.handle()});
  // The first task now waits for the second; the user-interface thread is free.
  EXPECT_EQ(call(own, "quick", json::object()), json("here"));
  // The first task is still blocked, since the second has not been sent yet.
  EXPECT_FALSE(first.ready());
  own.handle_invoke({"slow", json{{"url", "b"}}, nullptr, second.handle()});

  EXPECT_EQ(first.wait(), std::optional<framework::ReplyValue>(json(true)));
  EXPECT_EQ(second.wait(), std::optional<framework::ReplyValue>(json(true)));
}

TEST_F(DispatcherTest, BodyErrorsAreRejectionsCarryingTheirTextUnchanged) {
  std::vector<Command> table = {
      command("cancelled", Runs::task, [] { return Result<>(fail("CANCELLED")); }),
  };
  Dispatcher own{state, services, runtime, file_worker, table};
  // The failure text reaches the page as a rejection, with its case unchanged.
  EXPECT_EQ(call(own, "cancelled", json::object()), std::unexpected(json("CANCELLED")));
}

// Each file command notes when its body starts and ends; the page's reply is counted per call.
class FileWorkerTest : public DispatcherTest {
 protected:
  // Each reply is stored under its call number, so a call answered twice or never answered shows
  // up in replies.
  framework::ReplyHandle counted_reply(int call) {
    return framework::ReplyHandle([this, call](framework::ReplyValue value) {
      std::lock_guard lock(mutex);
      replies[call].push_back(std::move(value));
      answered.notify_all();
    });
  }
  void note(std::string line) {
    std::lock_guard lock(mutex);
    log.push_back(std::move(line));
  }
  bool all_answered(std::size_t calls) {
    std::unique_lock lock(mutex);
    // This waits up to 10 seconds until replies holds an entry for each of the first `calls` call
    // numbers.
    return answered.wait_for(lock, std::chrono::seconds(10), [&] { return replies.size() == calls; });
  }

  std::mutex mutex;
  std::condition_variable answered;
  std::map<int, std::vector<framework::ReplyValue>> replies;
  std::vector<std::string> log;
};

TEST_F(FileWorkerTest, FileCommandsRunOneAfterAnotherInArrivalOrderAndEachAnswersOnce) {
  std::promise<void> release_first;
  std::shared_future<void> first_released = release_first.get_future().share();
  std::vector<Command> table = {
      command(
          "copy", Runs::file_worker,
          [&](std::uint32_t call) -> Result<std::uint32_t> {
            note("start " + std::to_string(call));
            // Call 0 blocks until released and holds the worker while the other 29 calls queue
            // behind it.
            if (call == 0) first_released.wait();
            // Later calls are quick and uneven: side by side they would overlap or overtake.
            std::this_thread::sleep_for(std::chrono::microseconds((call * 37) % 300));
            note("end " + std::to_string(call));
            // Calls 2, 5, 8 and so on fail, showing that a failure neither stops the worker nor
            // changes the order.
            if (call % 3 == 2) return fail("copy " + std::to_string(call) + " failed");
            return call;
          },
          arg::u32("call")),
      command("quick", Runs::in_place, [] { return Result<std::string>("here"); }),
  };
  Dispatcher own{state, services, runtime, file_worker, table};

  constexpr int kCalls = 30;
  for (int call = 0; call < kCalls; ++call) {
    own.handle_invoke(
        {"copy", json{{"call", static_cast<std::uint32_t>(call)}}, nullptr, counted_reply(call)});
  }
  // The first copy holds the worker; the user-interface thread answers meanwhile.
  EXPECT_EQ(call(own, "quick", json::object()), json("here"));
  // The first copy is released only after the quick in-place reply has arrived.
  release_first.set_value();
  ASSERT_TRUE(all_answered(kCalls));

  std::vector<std::string> expected_log;
  for (int call = 0; call < kCalls; ++call) {
    expected_log.push_back("start " + std::to_string(call));
    expected_log.push_back("end " + std::to_string(call));
    // Calls with call % 3 == 2 expect their failure text as a rejection; all others expect their
    // own number.
    const framework::ReplyValue expected =
        call % 3 == 2
            ? framework::ReplyValue(std::unexpected(json("copy " + std::to_string(call) + " failed")))
            : framework::ReplyValue(json(call));
    EXPECT_EQ(replies[call], std::vector<framework::ReplyValue>{expected}) << "call " << call;
  }
  // The log must alternate start and end in call order, so any overlap or overtaking breaks the
  // match.
  EXPECT_EQ(log, expected_log);
}

TEST_F(FileWorkerTest, QuittingLetsTheRunningFileCommandFinishAndStartsNoOther) {
  testing::TempFolder folder;
  const std::string whole(1 << 20, 'm');
  std::promise<void> first_half_written, release;
  std::shared_future<void> released = release.get_future().share();
  std::vector<Command> table = {command(
      "write_mod_file", Runs::file_worker,
      [&](std::string name) -> Result<> {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(whole.data(), static_cast<std::streamsize>(whole.size() / 2));
        out.flush();
        // Only first.pak pauses between its two halves, so the quit arrives while a command is
        // mid-write.
        if (name == "first.pak") {
          first_half_written.set_value();
          released.wait();
        }
        out.write(whole.data() + whole.size() / 2, static_cast<std::streamsize>(whole.size() / 2));
        return {};
      },
      arg::string("name"))};
  Dispatcher own{state, services, runtime, file_worker, table};

  own.handle_invoke({"write_mod_file", json{{"name", "first.pak"}}, nullptr, counted_reply(0)});
  own.handle_invoke({"write_mod_file", json{{"name", "second.pak"}}, nullptr, counted_reply(1)});
  first_half_written.get_future().wait();

  // finish runs on another thread because it blocks until the running command returns.
  auto quit = std::async(std::launch::async, [&] { file_worker.finish(); });
  // Still waiting after 200 ms shows that finish waits for the running command rather than cutting
  // it off.
  EXPECT_EQ(quit.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
      << "the quit did not wait for the running command";
  release.set_value();
  quit.wait();

  // first.pak is complete at 1 MiB. second.pak, queued behind it, never started, and its caller is
  // told the command ended without a reply.
  EXPECT_EQ(testing::read_file(folder / "first.pak"), whole);
  EXPECT_FALSE(std::filesystem::exists(folder / "second.pak"));
  ASSERT_TRUE(all_answered(2));
  EXPECT_EQ(replies[0], std::vector<framework::ReplyValue>{json(nullptr)});
  EXPECT_EQ(replies[1],
            std::vector<framework::ReplyValue>{std::unexpected(json("The command ended without a reply."))});

  // Nothing sent after the quit starts either.
  own.handle_invoke({"write_mod_file", json{{"name", "late.pak"}}, nullptr, counted_reply(2)});
  // The late call is still answered, so three entries appear, yet its file is never written.
  ASSERT_TRUE(all_answered(3));
  EXPECT_FALSE(std::filesystem::exists(folder / "late.pak"));
}

}  // namespace
}  // namespace korvash
