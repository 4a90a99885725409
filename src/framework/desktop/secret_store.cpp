/*
 * Keeps per-user secrets through libsecret, and falls back to an in-memory map when no Secret
 * Service can be reached. SecretStore holds only a shared State. Each operation is queued with
 * when_ready until the first secret_service_get probe decides the backend. It then runs at once
 * against the map, or as an asynchronous libsecret call that carries a heap Request with the key
 * and completion, reclaimed by the finishing callback. The framework calls at the end check the
 * page's JSON arguments and turn the store's result into the reply.
 */
#include "framework/desktop/secret_store.hpp"

#include <fmt/format.h>
#include <libsecret/secret.h>
#include <spdlog/spdlog.h>

#include <map>
#include <utility>
#include <vector>

#include "framework/framework_calls.hpp"
#include "platform/linux/glib_ptr.hpp"

namespace korvash::framework {
namespace {

// Releases the table built by attributes_of.
struct AttributesDeleter {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, AttributesDeleter>;

// The attributes that find the item of `key`; they borrow its text.
Attributes attributes_of(const std::string& key) {
  // The table has no free functions, so it never frees the literal name or the borrowed key.
  Attributes attributes(g_hash_table_new(g_str_hash, g_str_equal));
  g_hash_table_insert(attributes.get(), const_cast<char*>("key"), const_cast<char*>(key.c_str()));
  return attributes;
}

// A call on its way to the Secret Service.
template <class Done>
struct Request {
  std::string key;
  Done done;
};

// Reclaims a Request that get, set or remove allocated with new, so it is freed when the callback
// returns.
template <class Done>
std::unique_ptr<Request<Done>> take_request(gpointer data) {
  return std::unique_ptr<Request<Done>>(static_cast<Request<Done>*>(data));
}

// Copies the message before freeing the error, since the message belongs to the error.
std::string take_message(GError* error) {
  std::string message = error->message;
  g_error_free(error);
  return message;
}

void on_stored(GObject* service, GAsyncResult* result, gpointer data) {
  auto request = take_request<SecretStore::Done>(data);
  GError* error = nullptr;
  // True means stored; false comes with an error whose message goes into the failure text.
  if (secret_service_store_finish(SECRET_SERVICE(service), result, &error)) {
    request->done({});
  } else {
    request->done(fail(fmt::format("Cannot keep the secret {}: {}", request->key, take_message(error))));
  }
}

void on_looked_up(GObject* service, GAsyncResult* result, gpointer data) {
  auto request = take_request<SecretStore::Lookup>(data);
  GError* error = nullptr;
  SecretValue* value = secret_service_lookup_finish(SECRET_SERVICE(service), result, &error);
  // The error is checked first; a null value with no error means no item matches the key, which is
  // an absent secret and not a failure.
  if (error != nullptr) {
    request->done(fail(fmt::format("Cannot read the secret {}: {}", request->key, take_message(error))));
    return;
  }
  if (value == nullptr) {
    request->done(std::nullopt);
    return;
  }
  // Null when libsecret cannot give the value as text, which is reported as a failure rather than
  // as absent.
  const char* text = secret_value_get_text(value);
  Result<std::optional<std::string>> found =
      text != nullptr ? Result<std::optional<std::string>>(std::string(text))
                      : fail(fmt::format("The secret {} is not text.", request->key));
  secret_value_unref(value);
  request->done(std::move(found));
}

void on_cleared(GObject* service, GAsyncResult* result, gpointer data) {
  auto request = take_request<SecretStore::Done>(data);
  GError* error = nullptr;
  // False without an error: there was nothing to remove.
  secret_service_clear_finish(SECRET_SERVICE(service), result, &error);
  // Both a removal and "nothing to remove" count as success.
  if (error == nullptr) {
    request->done({});
  } else {
    request->done(fail(fmt::format("Cannot remove the secret {}: {}", request->key, take_message(error))));
  }
}

}  // namespace

struct SecretStore::State : std::enable_shared_from_this<State> {
  using Job = std::move_only_function<void()>;
  // unknown until the first call, probing while secret_service_get runs, then service or memory
  // for the rest of the State's life.
  enum class Backend { unknown, probing, service, memory };

  State(std::string_view app_id, std::string_view product_name)
      : schema(secret_schema_new(fmt::format("{}.Secret", app_id).c_str(), SECRET_SCHEMA_NONE, "key",
                                 SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr)),
        label_prefix(product_name) {}
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // The schema built in the constructor is owned here and released with the State.
  ~State() { secret_schema_unref(schema); }

  // Runs `job` once it is known whether a Secret Service answers.
  void when_ready(Job job) {
    // Once the backend is decided, jobs run at once, inline with the caller.
    if (backend == Backend::service || backend == Backend::memory) {
      job();
      return;
    }
    waiting.push_back(std::move(job));
    // Callers during the probe only queue; only the first call starts it.
    if (backend == Backend::probing) return;
    backend = Backend::probing;
    // The callback gets a heap shared_ptr copy, so the State stays alive until the probe answers,
    // even when the SecretStore is already gone.
    secret_service_get(SECRET_SERVICE_OPEN_SESSION, cancellable.get(), &State::on_service,
                       new std::shared_ptr<State>(shared_from_this()));
  }

  static void on_service(GObject*, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<std::shared_ptr<State>> owner(static_cast<std::shared_ptr<State>*>(data));
    State& self = **owner;
    GError* error = nullptr;
    // reset adopts the reference returned by the finish call, which is null on failure.
    self.service.reset(secret_service_get_finish(result, &error));
    if (self.service) {
      self.backend = Backend::service;
    } else {
      self.backend = Backend::memory;
      // Cancellation comes only from the SecretStore's destructor, so it is not logged; the queued
      // jobs still run, against memory.
      if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        spdlog::info(
            "No Secret Service answers ({}): secrets are kept in memory and will not outlive this run.",
            error->message);
      }
      g_error_free(error);
    }
    // The backend is set before the queue runs, so a job that calls when_ready again runs at once
    // instead of joining the list being emptied. exchange leaves waiting empty.
    for (auto& job : std::exchange(self.waiting, {})) job();
  }

  SecretSchema* schema;
  std::string label_prefix;
  Backend backend = Backend::unknown;
  platform::GObjectPtr<SecretService> service;
  platform::GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
  // Used only by the memory backend, and lost with the State.
  std::map<std::string, std::string, std::less<>> memory;
  std::vector<Job> waiting;
};

SecretStore::SecretStore(std::string_view app_id, std::string_view product_name)
    : state_(std::make_shared<State>(app_id, product_name)) {}

SecretStore::~SecretStore() {
  // Calls still on their way end as cancelled; their answers go nowhere.
  g_cancellable_cancel(state_->cancellable.get());
}

void SecretStore::get(std::string key, Lookup done) {
  // The job keeps its own reference to the State and runs only once the backend is known.
  state_->when_ready([state = state_, key = std::move(key), done = std::move(done)]() mutable {
    if (state->backend == State::Backend::memory) {
      auto found = state->memory.find(key);
      // An absent key answers with no value, not a failure.
      done(found != state->memory.end() ? std::optional(found->second) : std::nullopt);
      return;
    }
    // The request's ownership passes to on_looked_up through the user data.
    auto* request = new Request<Lookup>{.key = std::move(key), .done = std::move(done)};
    secret_service_lookup(state->service.get(), state->schema, attributes_of(request->key).get(),
                          state->cancellable.get(), &on_looked_up, request);
  });
}

void SecretStore::set(std::string key, std::string value, Done done) {
  state_->when_ready([state = state_, key = std::move(key), value = std::move(value),
                      done = std::move(done)]() mutable {
    if (state->backend == State::Backend::memory) {
      // Setting an existing key replaces its value.
      state->memory.insert_or_assign(std::move(key), std::move(value));
      done({});
      return;
    }
    auto* request = new Request<Done>{.key = std::move(key), .done = std::move(done)};
    SecretValue* secret = secret_value_new(value.c_str(), static_cast<gssize>(value.size()), "text/plain");
    // For example, product "Game" and key "token" give the label "Game: token".
    const std::string label = fmt::format("{}: {}", state->label_prefix, request->key);
    secret_service_store(state->service.get(), state->schema, attributes_of(request->key).get(),
                         SECRET_COLLECTION_DEFAULT, label.c_str(), secret, state->cancellable.get(),
                         &on_stored, request);
    secret_value_unref(secret);
  });
}

void SecretStore::remove(std::string key, Done done) {
  state_->when_ready([state = state_, key = std::move(key), done = std::move(done)]() mutable {
    if (state->backend == State::Backend::memory) {
      // Erasing an absent key is not an error, so the call still succeeds.
      state->memory.erase(key);
      done({});
      return;
    }
    auto* request = new Request<Done>{.key = std::move(key), .done = std::move(done)};
    secret_service_clear(state->service.get(), state->schema, attributes_of(request->key).get(),
                         state->cancellable.get(), &on_cleared, request);
  });
}

namespace {

// A missing or non-string field gives, for "key", "The secret's key must be text."
Result<std::string> text_argument(const nlohmann::json& args, const char* name) {
  auto found = args.find(name);
  if (found == args.end() || !found->is_string())
    return fail(fmt::format("The secret's {} must be text.", name));
  return found->get<std::string>();
}

// Hands the reply to a store call as its answer.
auto answering(ReplyHandle reply) {
  // The lambda is mutable because send clears the handle. It takes either result type of the
  // store.
  return [reply = std::move(reply)](auto result) mutable { reply.send(to_reply(std::move(result))); };
}

}  // namespace

void secrets_get(const FrameworkCallContext& context, const nlohmann::json& args, ReplyHandle reply) {
  auto key = text_argument(args, "key");
  if (!key) return reply.send(rejection(key.error()));
  context.secrets.get(std::move(*key), answering(std::move(reply)));
}

void secrets_set(const FrameworkCallContext& context, const nlohmann::json& args, ReplyHandle reply) {
  auto key = text_argument(args, "key");
  // When key failed, value takes key's error, so one check covers both: arguments missing both
  // fields are rejected with the key message.
  auto value = key ? text_argument(args, "value") : key;
  if (!value) return reply.send(rejection(value.error()));
  context.secrets.set(std::move(*key), std::move(*value), answering(std::move(reply)));
}

void secrets_delete(const FrameworkCallContext& context, const nlohmann::json& args, ReplyHandle reply) {
  auto key = text_argument(args, "key");
  if (!key) return reply.send(rejection(key.error()));
  context.secrets.remove(std::move(*key), answering(std::move(reply)));
}

}  // namespace korvash::framework
