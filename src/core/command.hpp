#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/command_args.hpp"
#include "core/state.hpp"
#include "core/services.hpp"
#include "utils/app_handle.hpp"

namespace korvash {

struct ModManifest;  // read by the mod manager's own reader

// Where a command runs: on the user-interface thread before the dispatcher returns; on the file worker,
// one command after another in the order they arrived; or as a task of its own beside all others.
enum class Runs { in_place, file_worker, task };

// What a command is run with: the values supplied by the application and the page's argument object.
struct CommandInput {
  std::string_view command;
  const nlohmann::json& arguments;
  const StatePtr& state;
  const ServicesPtr& services;
  const AppHandlePtr& app;
};

// A command's reply: its JSON value, or the error text for the player.
using CommandOutcome = Result<nlohmann::json>;

// One argument as the table lists it, for readers of the table such as the front end's contract test.
struct ArgumentInfo {
  std::string_view key;   // empty for the values the application supplies
  std::string_view type;  // "string", "u32", ..., or one of the supplied values: "[state]", "[services]", ...
};

struct Command {
  std::string_view name;
  Runs runs;
  std::vector<ArgumentInfo> arguments;
  std::function<CommandOutcome(const CommandInput&)> run;
};

// Arguments of a row, in reading order.
namespace arg {

struct StateValue {};      // [state]: the launcher state, supplied by the application
struct ServicesValue {};   // [services]: the launcher's services, supplied by the application
struct FileOpsValue {};    // [file operations]: the services' file operations, for the mod commands
struct AppHandleValue {};  // [app handle]: the calling window's application handle

template <class T>
struct Key {
  std::string_view key;
};

inline constexpr StateValue state;
inline constexpr ServicesValue services;
inline constexpr FileOpsValue file_ops;
inline constexpr AppHandleValue app;
constexpr Key<std::string> string(std::string_view key) {
  return {key};
}
constexpr Key<bool> boolean(std::string_view key) {
  return {key};
}
constexpr Key<std::uint32_t> u32(std::string_view key) {
  return {key};
}
constexpr Key<std::vector<std::string>> strings(std::string_view key) {
  return {key};
}
constexpr Key<std::optional<std::string>> string_or_null(std::string_view key) {
  return {key};
}
constexpr Key<std::optional<std::vector<std::string>>> strings_or_null(std::string_view key) {
  return {key};
}
constexpr Key<ModManifest> mod_manifest(std::string_view key) {
  return {key};
}

}  // namespace arg

namespace detail {

inline Result<std::reference_wrapper<State>> read_one(const CommandInput& input, arg::StateValue) {
  return std::ref(*input.state);
}
inline Result<std::reference_wrapper<Services>> read_one(const CommandInput& input, arg::ServicesValue) {
  return std::ref(*input.services);
}
inline Result<std::reference_wrapper<FileOps>> read_one(const CommandInput& input, arg::FileOpsValue) {
  return std::ref(*input.services->file_ops);
}
inline Result<AppHandlePtr> read_one(const CommandInput& input, arg::AppHandleValue) {
  return input.app;
}
template <class T>
Result<T> read_one(const CommandInput& input, arg::Key<T> key) {
  return read_argument<T>(input.arguments, input.command, key.key);
}

inline ArgumentInfo describe(arg::StateValue) {
  return {"", "[state]"};
}
inline ArgumentInfo describe(arg::ServicesValue) {
  return {"", "[services]"};
}
inline ArgumentInfo describe(arg::FileOpsValue) {
  return {"", "[file operations]"};
}
inline ArgumentInfo describe(arg::AppHandleValue) {
  return {"", "[app handle]"};
}
template <class T>
ArgumentInfo describe(arg::Key<T> key) {
  return {key.key, ArgumentReader<T>::type_name};
}

template <class T>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<std::optional<T>> = true;

// A missing optional value is written as null.
template <class T>
nlohmann::json to_reply(T&& value) {
  if constexpr (is_optional<std::remove_cvref_t<T>>) {
    return value ? to_reply(*std::forward<T>(value)) : nlohmann::json(nullptr);
  } else {
    return nlohmann::json(std::forward<T>(value));
  }
}

template <class T>
CommandOutcome to_outcome(Result<T>&& result) {
  if (!result) return fail(std::move(result.error()));
  if constexpr (std::is_void_v<T>) {
    return nlohmann::json(nullptr);
  } else {
    return to_reply(std::move(*result));
  }
}

// Reads the arguments one after another; the first that cannot be read ends the command.
template <class Body, class Values>
CommandOutcome read_then_call(const CommandInput&, Body& body, Values&& values) {
  return std::apply(
      [&](auto&&... read) { return to_outcome(std::invoke(body, std::forward<decltype(read)>(read)...)); },
      std::forward<Values>(values));
}
template <class Body, class Values, class First, class... Rest>
CommandOutcome read_then_call(const CommandInput& input, Body& body, Values&& values, First first,
                              Rest... rest) {
  auto value = read_one(input, first);
  if (!value) return fail(std::move(value.error()));
  return read_then_call(
      input, body, std::tuple_cat(std::forward<Values>(values), std::make_tuple(std::move(*value))), rest...);
}

}  // namespace detail

// One row of the command table: its name, where it runs, its body and its arguments in reading order.
template <class Body, class... Args>
Command command(std::string_view name, Runs runs, Body body, Args... args) {
  return Command{name, runs, {detail::describe(args)...}, [body, args...](const CommandInput& input) mutable {
                   return detail::read_then_call(input, body, std::tuple<>(), args...);
                 }};
}

}  // namespace korvash
