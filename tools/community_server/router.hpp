#pragma once

#include <httplib.h>

#include <string>

#include "failure_switches.hpp"

namespace korvash::community {

// Adds the service's endpoints to the server, each behind the failure switches: a switched endpoint
// answers its failure in place of running, or runs and sends its body slowly.
class Router {
 public:
  Router(httplib::Server& server, const FailureSwitches& switches) : server_(server), switches_(switches) {}

  void get(const std::string& pattern, httplib::Server::Handler handler);
  void post(const std::string& pattern, httplib::Server::Handler handler);

 private:
  httplib::Server::Handler switched(httplib::Server::Handler handler) const;

  httplib::Server& server_;
  const FailureSwitches& switches_;
};

}  // namespace korvash::community
