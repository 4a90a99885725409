#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "framework/bridge/invocation.hpp"

namespace korvash::framework {

struct FrameworkCallContext;

// Secrets of the current user, by key: in the desktop's Secret Service (encrypted at rest, readable by
// that user alone), or, where no Secret Service runs, in memory for this run only. Every call belongs
// to the user-interface thread and answers there later, without holding it up; values are never logged.
class SecretStore {
 public:
  using Lookup = std::move_only_function<void(Result<std::optional<std::string>>)>;
  using Done = std::move_only_function<void(Result<>)>;

  // The items carry the schema "<app id>.Secret" with the attribute "key", labelled with the product.
  SecretStore(std::string_view app_id, std::string_view product_name);
  SecretStore(const SecretStore&) = delete;
  SecretStore& operator=(const SecretStore&) = delete;
  ~SecretStore();

  void get(std::string key, Lookup done);
  void set(std::string key, std::string value, Done done);
  void remove(std::string key, Done done);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// framework:secrets|get { key }, set { key, value } and delete { key }.
void secrets_get(const FrameworkCallContext& context, const nlohmann::json& args, ReplyHandle reply);
void secrets_set(const FrameworkCallContext& context, const nlohmann::json& args, ReplyHandle reply);
void secrets_delete(const FrameworkCallContext& context, const nlohmann::json& args, ReplyHandle reply);

}  // namespace korvash::framework
