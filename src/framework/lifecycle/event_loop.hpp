#pragma once

#include <gtk/gtk.h>

namespace korvash::framework {

// The GTK main loop with the exit code of the first request to end it, which may come before it runs.
class EventLoop {
 public:
  void run() {
    if (ending_) return;
    running_ = true;
    gtk_main();
    running_ = false;
  }

  void quit(int code) {
    if (ending_) return;
    ending_ = true;
    exit_code_ = code;
    if (running_) gtk_main_quit();
  }

  int exit_code() const { return exit_code_; }

 private:
  bool running_ = false;
  bool ending_ = false;
  int exit_code_ = 0;
};

}  // namespace korvash::framework
