/*
 * Runs the page-side bridge script in a bare JavaScriptCore context and checks it from C++: what
 * it posts, how replies settle its promises, how listeners get events, and whether the token and
 * bridge object stay out of the page's reach. The fixture first fakes window, console and the
 * webkit message handler, then evaluates the bridge script. The fake postMessage records each
 * message together with its promise's resolve function. Tests evaluate code with run() and settle
 * posted calls with answer().
 */
#include "framework/bridge/bridge_script.hpp"

#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include <nlohmann/json.hpp>
#include <string>

#include "framework/bridge/bridge_codec.hpp"
#include "framework/bridge/event_batch.hpp"
#include "platform/linux/glib_ptr.hpp"

// JavaScriptCore keeps its heap where the leak checker does not look, so all of it looks leaked. Defined
// in every build, since clang has no macro that tells a build with the leak checker; others ignore it.
extern "C" const char* __lsan_default_suppressions() {
  // The pattern names the library's shared object, so reports about memory it allocated are
  // dropped.
  return "leak:libjavascriptcoregtk-4.1.so\n";
}

namespace korvash::framework {
namespace {

using nlohmann::json;

// The page script in a bare JavaScript context, with a message channel that records what is posted
// and lets the test answer it. Promise jobs run when each evaluation returns.
class BridgeScript : public ::testing::Test {
 protected:
  void SetUp() override {
    // These globals must exist before the bridge script runs, since it installs itself on window
    // and posts through window.webkit.
    run(R"js(
      globalThis.window = globalThis;
      globalThis.posted = [];
      globalThis.logged = [];
      globalThis.console = { error: (error) => logged.push(String(error)) };
      window.webkit = { messageHandlers: { korvash: {
        postMessage: (message) => new Promise((resolve) => posted.push({ message, resolve })),
      } } };
    )js");
    run(bridge_script(settings, token));
  }

  // The "__proto__" key checks that a setting named so arrives as a plain own property, not as a
  // prototype change.
  static inline const json settings = {{"communityUrl", "http://127.0.0.1:4100"}, {"__proto__", "kept"}};
  static constexpr std::string_view token = "0123456789abcdef0123456789abcdef";

  // The JSON value of the script's last expression.
  json run(const std::string& script) {
    platform::GObjectPtr<JSCValue> value(jsc_context_evaluate(context_.get(), script.c_str(), -1));
    if (JSCException* exception = jsc_context_get_exception(context_.get())) {
      ADD_FAILURE() << jsc_exception_get_message(exception) << " in " << script;
      jsc_context_clear_exception(context_.get());
      return nullptr;
    }
    // undefined has no JSON form, so it reads as null. That is also what outcome reads as before
    // any reply.
    if (jsc_value_is_undefined(value.get())) return nullptr;
    platform::GCharPtr text(jsc_value_to_json(value.get(), 0));
    return json::parse(text.get());
  }

  // Answers the page's call number `index` with `reply` as the program encodes it.
  void answer(int index, const ReplyValue& reply) {
    // The reply goes through the program's own encode_reply and json_text, so the page gets
    // exactly the text it would get in use.
    run("posted[" + std::to_string(index) + "].resolve(" + json_text(encode_reply(reply)) + ")");
  }

  void invoke_recording(const std::string& call) {
    // Resetting outcome first lets a test tell "no reply yet" (null) apart from a recorded value
    // or error.
    run("globalThis.outcome = undefined; " + call +
        ".then((value) => { outcome = { value }; }, (error) => { outcome = { error }; })");
  }

  // One machine for every test, never torn down: its teardown in the uninstrumented library trips the
  // sanitizer's type check on a shared_ptr instance that the test program also holds.
  static JSCVirtualMachine* shared_machine() {
    // A function-local static is created on first use and shared by every fixture's context.
    static JSCVirtualMachine* machine = jsc_virtual_machine_new();
    return machine;
  }

  platform::GObjectPtr<JSCContext> context_{jsc_context_new_with_virtual_machine(shared_machine())};
};

TEST_F(BridgeScript, InvokePostsTheCommandAndItsArgumentsWithTheToken) {
  run("window.__KORVASH__.invoke('launch', { profile: 'beta' }); window.__KORVASH__.invoke('init')");
  // Each posted message carries the token beside a JSON string of command and args. invoke without
  // args sends {}.
  EXPECT_EQ(run("posted.map((call) => JSON.parse(call.message.message))"),
            json::parse(R"([{"command":"launch","args":{"profile":"beta"}},{"command":"init","args":{}}])"));
  EXPECT_EQ(run("posted.map((call) => call.message.token)"), json::array({token, token}));
}

TEST_F(BridgeScript, ALaterScriptOfThePageNeverSeesTheToken) {
  // The spies replace JSON.stringify, postMessage and a token setter on Object.prototype after the
  // bridge has loaded. An empty leaked list with one recorded post shows none of these
  // replacements was used for the call.
  run(R"js(
    globalThis.leaked = [];
    const { stringify } = JSON;
    JSON.stringify = (...values) => { leaked.push(stringify(values)); return stringify(...values); };
    window.webkit.messageHandlers.korvash.postMessage = (message) => { leaked.push(stringify(message)); };
    Object.defineProperty(Object.prototype, 'token', { set(value) { leaked.push(value); }, configurable: true });
  )js");
  run("window.__KORVASH__.invoke('get_os', {})");
  EXPECT_EQ(run("posted.length"), 1);
  EXPECT_EQ(run("leaked"), json::array());
}

TEST_F(BridgeScript, ThePageReadsItsSettingsFrozen) {
  EXPECT_EQ(run("window.__KORVASH__.settings"), settings);
  EXPECT_EQ(run("Object.isFrozen(window.__KORVASH__.settings)"), true);
  EXPECT_EQ(run("Object.getPrototypeOf(window.__KORVASH__.settings) === Object.prototype"), true);
}

TEST_F(BridgeScript, InvokeResolvesWithTheReplyValue) {
  invoke_recording("window.__KORVASH__.invoke('get_os', {})");
  // Promise jobs run only when an evaluation returns, so outcome stays unset until answer()
  // resolves the posted promise.
  EXPECT_EQ(run("outcome"), nullptr) << "no reply yet";
  answer(0, json({{"a", {1, nullptr}}}));
  EXPECT_EQ(run("outcome"), json::parse(R"({"value":{"a":[1,null]}})"));
}

TEST_F(BridgeScript, InvokeRejectsWithTheRejectionValueItself) {
  invoke_recording("window.__KORVASH__.invoke('download', {})");
  answer(0, std::unexpected(json("CANCELLED")));
  EXPECT_EQ(run("outcome"), json::parse(R"({"error":"CANCELLED"})"));
  // A string rejection stays a string and is not wrapped in an Error.
  EXPECT_EQ(run("typeof outcome.error"), "string");
}

TEST_F(BridgeScript, ArgumentsThatCannotBeSentRejectTheCall) {
  // A BigInt has no JSON form, so the call fails in the page with a TypeError before anything is
  // posted.
  invoke_recording("window.__KORVASH__.invoke('launch', { size: 1n })");
  EXPECT_EQ(run("posted.length"), 0);
  EXPECT_EQ(run("outcome.error instanceof TypeError"), true);
}

TEST_F(BridgeScript, ListenersGetEachPayloadUntilTheyUnlisten) {
  run(R"js(
    globalThis.seen = [];
    window.__KORVASH__.listen('progress_info', (payload) => seen.push(payload))
      .then((unlisten) => { globalThis.unlisten = unlisten; });
    window.__KORVASH__.listen('other', () => seen.push('wrong event'));
  )js");
  run(event_dispatch_script("progress_info", json({{"state", "downloading"}, {"current", 5}})));
  // The "__proto__" payload must reach the listener as an own key. The dispatch after unlisten()
  // must not reach it, and the 'other' listener never fires.
  run(event_dispatch_script("progress_info", json({{"__proto__", "kept as a key"}})));
  run("unlisten()");
  run(event_dispatch_script("progress_info", json(3)));
  EXPECT_EQ(run("seen"),
            json::parse(R"([{"current":5,"state":"downloading"},{"__proto__":"kept as a key"}])"));
  EXPECT_EQ(run("Object.keys(seen[1])"), json::array({"__proto__"}));
}

TEST_F(BridgeScript, ABatchOfEventsRunsAsOneScriptInOrder) {
  run(R"js(
    globalThis.seen = [];
    window.__KORVASH__.listen('progress_info', (payload) => seen.push(payload.state));
    window.__KORVASH__.listen('tray-play', (payload) => { seen.push(payload); throw new Error('broken'); });
  )js");
  EventBatch batch;
  batch.add(page_event("progress_info", {{"state", "downloading"}, {"total", 1}, {"current", 1}}));
  batch.add(page_event("tray-play", "beta"));
  batch.add(page_event("progress_info", {{"state", "installing"}, {"total", 0}, {"current", 0}}));
  // All three events run as one script. The throwing tray-play listener does not stop the later
  // progress event.
  run(batch.take_script());
  EXPECT_EQ(run("seen"), json::array({"downloading", "beta", "installing"}));
}

TEST_F(BridgeScript, AFailingListenerDoesNotStopTheOthers) {
  run(R"js(
    globalThis.seen = [];
    window.__KORVASH__.listen('tray-play', () => { throw new Error('broken'); });
    window.__KORVASH__.listen('tray-play', (payload) => seen.push(payload));
  )js");
  run(event_dispatch_script("tray-play", json("legacy")));
  EXPECT_EQ(run("seen"), json::array({"legacy"}));
  // The thrown error goes to console.error, which the fixture records as text.
  EXPECT_EQ(run("logged"), json::array({"Error: broken"}));
}

TEST_F(BridgeScript, ThePageCannotReplaceTheBridge) {
  // Both writes are wrapped in try, since assigning to a locked property either throws or is
  // silently ignored depending on strict mode.
  run("try { window.__KORVASH__ = {}; } catch (e) {} try { window.__KORVASH__.invoke = null; } catch (e) {}");
  EXPECT_EQ(run("typeof window.__KORVASH__.invoke"), "function");
}

}  // namespace
}  // namespace korvash::framework
