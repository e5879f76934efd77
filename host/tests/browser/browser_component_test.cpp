// The browser component against a real headless browser. One browser process serves the whole
// executable; each test shows its own page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "host/browser/browser_launch.h"
#include "host/browser/browser_settings.h"
#include "host/browser/page_inspection.h"
#include "host/browser/prepared_pages.h"
#include "host/browser/script_value.h"
#include "host/browser/script_value_json.h"
#include "host/tests/browser/browser_test_support.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/printing.h"
#include "platform/win32/window.h"

namespace BrowserTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Waits end as soon as what they wait for is there: the bound only has to hold on a loaded
// machine. The browser's own start is waited for apart, when the first page makes it.
constexpr DWORD kTestTimeoutMs = 30'000;
constexpr char kNoBrowser[] = "no browser: install chromium-headless-shell or name one in PENDREL_BROWSER";

class BrowserComponent : public ::testing::Test {
 protected:
  void SetUp() override {
    if (PendrelBrowser::BrowserBinary().empty()) GTEST_SKIP() << kNoBrowser;
    previousTimeout = PendrelBrowser::SetBrowserTimeout(kTestTimeoutMs);
    PendrelBrowser::TakePageErrors();
  }
  // A test that makes page errors on purpose takes them; any other is a fault of the page.
  void TearDown() override {
    if (IsSkipped()) return;
    PendrelBrowser::SetBrowserTimeout(previousTimeout);
    EXPECT_THAT(PendrelBrowser::TakePageErrors(), IsEmpty());
  }
  DWORD previousTimeout = 0;
};

std::string Html(const std::string& body) {
  return "<!doctype html><html><head><meta charset='utf-8'></head><body>" + body + "</body></html>";
}

// The test object registered, and a page with one paragraph shown.
HRESULT ShowPlainPage(Page& page) {
  page.loader().Serve("page.html", "text/html", Html("<p>page</p>"));
  const HRESULT registered = page.Register();
  return registered != S_OK ? registered : page.Navigate(std::string(kSite) + "page.html");
}

// A call that holds its page until the test releases it, or `boundMs` pass.
struct HeldCall {
  std::atomic<bool> holding{false}, released{false}, ended{false};
  Method Body(int boundMs) {
    return [this, boundMs](IUnknown*, const Arguments&, IQuorV8Variant**, std::u16string*) {
      holding = true;
      for (int waited = 0; !released && waited < boundMs; waited += 5) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      ended = true;
      return S_OK;
    };
  }
};

// The test object registered, and a page shown with a frame "f" that may run scripts but not
// open dialogs.
HRESULT ShowPageWithSandboxedFrame(Page& page) {
  page.loader().Serve("page.html", "text/html",
                      Html("<iframe id='f' sandbox='allow-scripts allow-same-origin' "
                           "src='frame.html'></iframe>"));
  page.loader().Serve("frame.html", "text/html", Html("<p>frame</p>"));
  const HRESULT registered = page.Register();
  return registered != S_OK ? registered : page.Navigate(std::string(kSite) + "page.html");
}

TEST_F(BrowserComponent, EveryRequestOfThePageGoesToTheLoaderAndUnknownNamesAreNotFound) {
  Page page;
  ASSERT_TRUE(page.ok());
  page.loader().Serve("page.html", "text/html",
                      Html("<img src='picture.png'><iframe src='frame.html'></iframe>"
                           "<script src='code.js'></script>"
                           "<script src='http://www.example.com/outside.js'></script>"));
  page.loader().Serve("code.js", "text/javascript", "window.codeRan = true;");
  page.loader().Serve("data.txt", "text/plain", "some data");
  ASSERT_EQ(page.Register(), S_OK);
  ASSERT_EQ(page.Navigate(std::string(kSite) + "page.html"), S_OK);
  ASSERT_EQ(page.Run(R"(
      const x = new XMLHttpRequest();
      x.open('GET', 'data.txt', false);
      x.send();
      test.report(x.status + ' ' + x.responseText);
      const missing = new XMLHttpRequest();
      missing.open('GET', 'missing.txt', false);
      missing.send();
      test.report(String(missing.status));
      test.report(String(window.codeRan));
      fetch('fetched.json').then((r) => test.report('fetch ' + r.status));
      )"),
            S_OK);
  // The fetch answers after the script, so wait for its report.
  std::vector<std::string> reports = page.TakeReports();
  ASSERT_TRUE(win32::WaitDispatchingSentMessages(
      [&] {
        for (const std::string& text : page.TakeReports()) reports.push_back(text);
        return reports.size() >= 4;
      },
      kTestTimeoutMs));
  EXPECT_THAT(reports, ElementsAre("200 some data", "404", "true", "fetch 404"));
  const std::vector<std::string> urls = page.loader().RequestedUrls();
  for (const char* expected : {"page.html", "picture.png", "frame.html", "code.js", "data.txt",
                               "missing.txt", "fetched.json"}) {
    EXPECT_THAT(urls, ::testing::Contains(std::string(kSite) + expected));
  }
  EXPECT_THAT(urls, ::testing::Contains("http://www.example.com/outside.js"));
}

TEST_F(BrowserComponent, TheLoadedPageArrivesByteForByteWithItsNonAsciiTextAndAReloadShowsNewText) {
  Page page;
  ASSERT_TRUE(page.ok());
  const std::string body = Html("<p id='t'>Herzfrequenz \xC3\xA4\xC3\xB6\xC3\xBC \xE2\x82\xAC "
                                "\xF0\x9F\x92\x93</p>");
  page.loader().Serve("page.html", "text/html", body);
  ASSERT_EQ(page.Register(), S_OK);
  ASSERT_EQ(page.Navigate(std::string(kSite) + "page.html"), S_OK);
  ASSERT_EQ(page.Run(R"(
      test.report(document.getElementById('t').textContent);
      const x = new XMLHttpRequest();
      x.open('GET', location.href, false);
      x.send();
      test.report(x.responseText);)"),
            S_OK);
  EXPECT_THAT(page.TakeReports(),
              ElementsAre("Herzfrequenz \xC3\xA4\xC3\xB6\xC3\xBC \xE2\x82\xAC \xF0\x9F\x92\x93", body));

  page.loader().Serve("page.html", "text/html", Html("<p id='t'>second</p>"));
  ASSERT_EQ(page.Navigate(std::string(kSite) + "page.html"), S_OK);
  ASSERT_EQ(page.Run("test.report(document.getElementById('t').textContent);"), S_OK);
  EXPECT_THAT(page.TakeReports(), ElementsAre("second"));
}

TEST_F(BrowserComponent, ScriptsAfterNavigateRunInOrderAfterThePagesInlineScripts) {
  Page page;
  ASSERT_TRUE(page.ok());
  page.loader().Serve("page.html", "text/html",
                      Html("<script>window.steps = ['inline'];</script>"
                           "<script>window.steps.push('second inline');</script>"));
  ASSERT_EQ(page.Register(), S_OK);
  ASSERT_EQ(page.Navigate(std::string(kSite) + "page.html"), S_OK);
  EXPECT_EQ(page.Run("window.steps.push('first');"), S_OK);
  EXPECT_EQ(page.Run("window.steps.push('second');"), S_OK);
  EXPECT_EQ(page.Run("test.report(window.steps.join(','));"), S_OK);
  EXPECT_THAT(page.TakeReports(), ElementsAre("inline,second inline,first,second"));
}

// While scripts do not wait, a script given during the load returns at once and runs after the
// page's own scripts, in the order given, even when one of them calls native code; one that
// threw fails the next evaluation with its reason, once.
TEST_F(BrowserComponent,
       ScriptsWithoutWaitingRunInOrderOnceLoadedAndTheirErrorsComeAtTheNextValue) {
  HeldCall hold;  // outlives the page, whose call may still be ending when it goes
  Page page;
  ASSERT_TRUE(page.ok());
  // The page's own script holds its load until the test lets it go (or a few seconds pass).
  page.object().Define("hold", hold.Body(3000));
  page.object().Define("slow", [&](IUnknown*, const Arguments&, IQuorV8Variant**, std::u16string*) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return S_OK;
  });
  page.loader().Serve("page.html", "text/html",
                      Html("<script>window.steps = ['inline']; test.hold();"
                           " window.steps.push('held');</script>"));
  ASSERT_EQ(page.Register(), S_OK);
  const auto value = [&](const std::string& expression, std::string& error) {
    nlohmann::json result;
    error.clear();
    PendrelBrowser::EvaluateInPage(page.browser(), expression, result, error);
    return result;
  };
  std::string error;
  {
    const PendrelBrowser::ScriptsWithoutWaiting withoutWaiting;
    ASSERT_EQ(page.Navigate(std::string(kSite) + "page.html"), S_OK);
    EXPECT_EQ(page.Run("test.slow(); window.steps.push('first');"), S_OK);
    EXPECT_EQ(page.Run("window.steps.push('second');"), S_OK);
    EXPECT_FALSE(hold.ended) << "a script given during the load waited for it";
    hold.released = true;
    EXPECT_EQ(value("window.steps.join(',')", error), "inline,held,first,second");
    EXPECT_EQ(error, "");

    EXPECT_EQ(page.Run("throw new Error('on purpose');"), S_OK);
    EXPECT_EQ(page.Run("window.steps.push('after the throw');"), S_OK);
    EXPECT_EQ(value("window.steps.length", error), nullptr);
    EXPECT_THAT(error, ::testing::HasSubstr("on purpose"));
    EXPECT_EQ(value("window.steps[window.steps.length - 1]", error), "after the throw");
    EXPECT_EQ(error, "");
  }
  // Outside the scope a script waits again, and its own exception fails it.
  EXPECT_EQ(page.Run("throw new Error('waited for');"), E_FAIL);
  EXPECT_EQ(page.Run("test.report('ran');"), S_OK);
  EXPECT_THAT(page.TakeReports(), ElementsAre("ran"));
}

// While scripts do not wait, neither does setting an object up nor navigating: both return while
// the page is still busy in a call, and the next document has the object from its first script.
TEST_F(BrowserComponent, ObjectsAndNavigationsWithoutWaitingReturnAtOnceAndComeInOrder) {
  HeldCall hold;  // outlives the page, whose call may still be ending when it goes
  Page page;
  ASSERT_TRUE(page.ok());
  page.object().Define("hold", hold.Body(3000));
  page.loader().Serve("busy.html", "text/html", Html("<script>test.hold();</script>"));
  page.loader().Serve("next.html", "text/html",
                      Html("<script>test.report('first script: ' + typeof test.hold);</script>"));
  ASSERT_EQ(page.Register(), S_OK);
  ASSERT_EQ(page.Navigate(std::string(kSite) + "busy.html"), S_OK);
  ASSERT_TRUE(
      win32::WaitDispatchingSentMessages([&] { return hold.holding.load(); }, kTestTimeoutMs));
  {
    const PendrelBrowser::ScriptsWithoutWaiting withoutWaiting;
    EXPECT_EQ(page.Register(), S_OK);
    EXPECT_EQ(page.Navigate(std::string(kSite) + "next.html"), S_OK);
    EXPECT_FALSE(hold.ended) << "the set-up or the navigation waited for the busy page";
    hold.released = true;
    // It runs in the document navigated to, although the one before ends its load after the
    // navigation was sent.
    EXPECT_EQ(page.Run("test.report('then in ' + location.pathname);"), S_OK);
    nlohmann::json value;
    std::string error;
    EXPECT_EQ(PendrelBrowser::EvaluateInPage(page.browser(), "1", value, error), S_OK);
    // A page that is not there fails what was given for it, without waiting for the timeout.
    EXPECT_EQ(page.Navigate(std::string(kSite) + "nowhere.html"), S_OK);
    EXPECT_EQ(page.Run("test.report('never');"), S_OK);
    EXPECT_EQ(PendrelBrowser::EvaluateInPage(page.browser(), "1", value, error), E_FAIL);
  }
  EXPECT_THAT(page.TakeReports(), ElementsAre("first script: function", "then in /next.html"));
}

// Values of several pages are taken in the order they come: a page that has not answered holds
// up none of the others. An expression that throws gives its reason, as EvaluateInPage does.
TEST_F(BrowserComponent, EvaluationsOfSeveralPagesAreTakenAsTheirValuesCome) {
  Page waiting, answering;
  ASSERT_TRUE(waiting.ok() && answering.ok());
  for (Page* page : {&waiting, &answering}) ASSERT_EQ(ShowPlainPage(*page), S_OK);
  PendrelBrowser::PageEvaluations evaluations;
  // Resolves only when the test lets it, after the other page's value has been taken.
  evaluations.Add(waiting.browser(), "new Promise(function (done) { window.release = done; })");
  evaluations.Add(answering.browser(), "Promise.reject(new Error('broken on purpose'))");
  nlohmann::json value;
  std::string error;
  HRESULT result = S_OK;
  EXPECT_EQ(evaluations.TakeFirst(value, error, result), 1u);
  EXPECT_EQ(result, E_FAIL);
  EXPECT_THAT(error, ::testing::HasSubstr("broken on purpose"));
  EXPECT_FALSE(evaluations.Done());
  EXPECT_EQ(waiting.Run("window.release(42);"), S_OK);
  EXPECT_EQ(evaluations.TakeFirst(value, error, result), 0u);
  EXPECT_EQ(result, S_OK);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(evaluations.Done());

  // A page that never answers fails once the browser timeout has passed, not after a second
  // wait of its own.
  constexpr DWORD kShortTimeoutMs = 2000;
  PendrelBrowser::SetBrowserTimeout(kShortTimeoutMs);
  PendrelBrowser::PageEvaluations never;
  never.Add(waiting.browser(), "new Promise(function () {})");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(never.TakeFirst(value, error, result), 0u);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result, E_FAIL);
  EXPECT_EQ(error, "no answer in time");
  EXPECT_GE(waited, std::chrono::milliseconds(kShortTimeoutMs));
  EXPECT_LT(waited, std::chrono::milliseconds(kShortTimeoutMs * 7 / 4));
  EXPECT_TRUE(never.Done());
}

// The host can keep a text that the page hands to a script object, without its crossing again.
TEST_F(BrowserComponent, TheTextOfTheNextCallAskedForIsKeptOnceAsTheObjectGotIt) {
  Page page;
  ASSERT_TRUE(page.ok());
  std::vector<std::string> taken;
  page.object().Define(
      "take", [&](IUnknown*, const Arguments& arguments, IQuorV8Variant**, std::u16string*) {
        taken.push_back(arguments.size() > 1 ? Describe(arguments[1]) : "");
        return S_OK;
      });
  ASSERT_EQ(ShowPlainPage(page), S_OK);
  IQuorBrowser* browser = page.browser();
  const std::string large = "<svg>" + std::string(100000, 'x') + "\xE2\x82\xAC</svg>";

  ASSERT_EQ(PendrelBrowser::KeepNextCallText(browser, "test.take", 1), S_OK);
  ASSERT_EQ(page.Run("test.report('not this one'); test.take('id', '" + large +
                     "');"
                     " test.take('id', 'the call after');"),
            S_OK);
  EXPECT_EQ(PendrelBrowser::TakeKeptCallText(browser), large);
  EXPECT_EQ(PendrelBrowser::TakeKeptCallText(browser), std::nullopt) << "given once";
  EXPECT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken.empty() ? "" : taken.front(), large) << "the object gets the text as well";

  ASSERT_EQ(PendrelBrowser::KeepNextCallText(browser, "test.take", 1), S_OK);
  ASSERT_EQ(page.Run("test.take('id', 42);"), S_OK);
  EXPECT_EQ(PendrelBrowser::TakeKeptCallText(browser), std::nullopt) << "no text, nothing kept";
  ASSERT_EQ(PendrelBrowser::KeepNextCallText(browser, "test.take", 5), S_OK);
  ASSERT_EQ(page.Run("test.take('id', 'text');"), S_OK);
  EXPECT_EQ(PendrelBrowser::TakeKeptCallText(browser), std::nullopt) << "no such argument";
  page.TakeReports();
}

// The kept text can be waited for: it comes once the call has, while the object called still
// acts on it; when the page's scripts end without the call, the wait ends with nothing.
TEST_F(BrowserComponent, TheKeptTextIsGivenOnceTheCallHasComeNotOnceItHasEnded) {
  HeldCall hold;  // outlives the page, whose call may still be ending when it goes
  Page page;
  ASSERT_TRUE(page.ok());
  page.object().Define("take", hold.Body(5000));
  ASSERT_EQ(ShowPlainPage(page), S_OK);
  IQuorBrowser* browser = page.browser();
  const std::string large = "<svg>" + std::string(200000, 'x') + "\xE2\x82\xAC</svg>";
  {
    const PendrelBrowser::ScriptsWithoutWaiting withoutWaiting;
    ASSERT_EQ(PendrelBrowser::KeepNextCallText(browser, "test.take", 1), S_OK);
    ASSERT_EQ(page.Run("test.take('id', '" + large + "');"), S_OK);
    EXPECT_EQ(PendrelBrowser::WaitForKeptCallText(browser), large);
    EXPECT_FALSE(hold.ended) << "the wait outlasted the call";
    hold.released = true;
    nlohmann::json value;
    std::string error;
    EXPECT_EQ(PendrelBrowser::EvaluateInPage(browser, "1", value, error), S_OK) << error;
    EXPECT_TRUE(hold.ended);

    ASSERT_EQ(PendrelBrowser::KeepNextCallText(browser, "test.take", 1), S_OK);
    ASSERT_EQ(page.Run("test.report('no call to take');"), S_OK);
    EXPECT_EQ(PendrelBrowser::WaitForKeptCallText(browser), std::nullopt);
    EXPECT_EQ(PendrelBrowser::TakeKeptCallText(browser), std::nullopt) << "nothing left kept";
  }
  page.TakeReports();
}

TEST_F(BrowserComponent, ScriptsAfterAPageThatFailsToLoadFailInsteadOfWaiting) {
  Page page;
  ASSERT_TRUE(page.ok());
  EXPECT_EQ(page.Navigate(std::string(kSite) + "nowhere.html"), E_FAIL);
  EXPECT_EQ(page.Run("1;"), E_FAIL);
  EXPECT_EQ(page.Run("2;"), E_FAIL);
}

// Calls travel as prompts the browser answers; a frame that may not open one calls through a
// request instead. The page's own dialogs close at once instead of waiting for a person.
TEST_F(BrowserComponent, CallsArriveFromFramesWithoutDialogsAndThePagesOwnDialogsNeverWait) {
  Page page;
  ASSERT_TRUE(page.ok());
  ASSERT_EQ(ShowPageWithSandboxedFrame(page), S_OK);
  ASSERT_EQ(page.Run(R"(
      const frame = document.getElementById('f').contentWindow;
      test.report(String(frame.prompt('asked', 'x')));
      frame.test.report('from the sandboxed frame');
      test.report([alert('a'), confirm('c'), prompt('p', 'default')].map(String).join(','));)"),
            S_OK);
  EXPECT_THAT(page.TakeReports(),
              ElementsAre("null", "from the sandboxed frame", "undefined,false,null"));
}

TEST_F(BrowserComponent, AThrowingScriptFailsAndPageErrorsAreCollected) {
  Page page;
  ASSERT_TRUE(page.ok());
  page.loader().Serve("page.html", "text/html", Html("<script>console.error('loud');</script>"));
  ASSERT_EQ(page.Navigate(std::string(kSite) + "page.html"), S_OK);
  EXPECT_EQ(page.Run("throw new Error('on purpose');"), E_FAIL);
  EXPECT_EQ(page.Run("setTimeout(() => { throw new Error('later'); }, 0);"), S_OK);
  std::vector<std::string> errors;
  win32::WaitDispatchingSentMessages(
      [&] {
        for (std::string& text : PendrelBrowser::TakePageErrors()) errors.push_back(std::move(text));
        return errors.size() >= 2;
      },
      kTestTimeoutMs);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "loud");
  EXPECT_THAT(errors[1], ::testing::HasSubstr("later"));
}

// Each kind of value goes from script to native code and back unchanged (a lone surrogate
// arrives as U+FFFD, undefined as a missing argument).
TEST_F(BrowserComponent, ValuesRoundTripFromScriptThroughNativeCodeAndBack) {
  Page page;
  ASSERT_TRUE(page.ok());
  page.object().Define("echo", [](IUnknown*, const Arguments& arguments, IQuorV8Variant** result,
                                  std::u16string*) {
    if (!arguments.empty() && arguments[0]) {
      arguments[0]->AddRef();
      *result = arguments[0];
    }
    return S_OK;
  });
  page.object().Define("kind", [](IUnknown*, const Arguments& arguments, IQuorV8Variant** result,
                                  std::u16string*) {
    int type = -1;
    if (!arguments.empty() && arguments[0]) arguments[0]->GetType(&type);
    *result = new PendrelBrowser::ScriptValue(double(type));
    (*result)->AddRef();
    return S_OK;
  });
  ASSERT_EQ(page.Register(), S_OK);
  ASSERT_EQ(page.Run(R"(
      const same = (a, b) => JSON.stringify(a) === JSON.stringify(b) &&
          (typeof a !== 'number' || Object.is(a, b)) &&
          (!Array.isArray(a) || a.every((x, i) => Object.is(x, b[i])));
      const cases = [['', ''], ['\u0000', '\u0000'], ['\u2028', '\u2028'],
                     ['\ud800', '\ufffd'], ['x\udc00y', 'x\ufffdy'], ['Grüße €💓', 'Grüße €💓'],
                     [-0, -0], [NaN, NaN], [Infinity, Infinity], [-Infinity, -Infinity],
                     [1e308, 1e308], [5e-324, 5e-324], [0.1, 0.1], [true, true], [false, false],
                     [[], []], [[1, -0, NaN, Infinity], [1, -0, NaN, Infinity]],
                     [['a', ''], ['a', '']], [{b: '2', a: '1'}, {a: '1', b: '2'}],
                     [null, undefined], [undefined, undefined]];
      for (const [given, expected] of cases) {
        const back = test.echo(given);
        if (!same(back, expected)) test.report('changed: ' + JSON.stringify(given) + ' -> ' +
                                               JSON.stringify(back) + ' ' + String(back));
      }
      test.report([test.kind(1), test.kind(true), test.kind('s'), test.kind([]),
                   test.kind(['s']), test.kind({a: 's'}), test.kind(null), test.kind()].join(','));
      for (const bad of [{a: 1}, [1, 's'], () => 1, new Float64Array(2)]) {
        try {
          test.echo('x', bad);
          test.report('accepted');
        } catch (e) {
          test.report(e.message);
        }
      })"),
            S_OK);
  const std::string refused =
      "test.echo: argument 2 cannot cross to native code (it takes numbers, booleans, strings, "
      "arrays of numbers or of strings, objects of strings, null and undefined)";
  EXPECT_THAT(page.TakeReports(), ElementsAre("2,5,1,4,7,6,0,-1", refused, refused, refused, refused));
  EXPECT_THAT(PendrelBrowser::TakePageErrors(), IsEmpty());
}

TEST_F(BrowserComponent, LargeArgumentsAndResultsArriveWhole) {
  Page page;
  ASSERT_TRUE(page.ok());
  std::u16string received;
  page.object().Define("large", [&](IUnknown*, const Arguments& arguments, IQuorV8Variant** result,
                                    std::u16string*) {
    IAutoQuorString* text = nullptr;
    if (arguments.empty() || !arguments[0] || arguments[0]->GetString(&text) != S_OK) return E_FAIL;
    received = PendrelBrowser::Utf16FromUtf8(Describe(arguments[0]));
    text->Release();
    *result = NewStringValue(std::u16string(300'000, u'r') + u"end");
    return S_OK;
  });
  // A day's worth of numbers, the ones JSON cannot hold at the end.
  std::vector<double> numbers(20'000);
  for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = 0.6 + double(i) / 1e5;
  numbers.insert(numbers.end(), {-0.0, NAN, -INFINITY});
  page.object().Define("numbers", [&](IUnknown*, const Arguments&, IQuorV8Variant** result,
                                      std::u16string*) {
    *result = NewDoublesValue(numbers);
    return S_OK;
  });
  ASSERT_EQ(page.Register(), S_OK);
  ASSERT_EQ(page.Run("const r = test.large('a'.repeat(300000) + 'ü');"
                     "test.report(r.length + ' ' + r.slice(-4));"
                     "const n = test.numbers();"
                     "test.report([n.length, n[0], n[19999], Object.is(n[20000], -0),"
                     "             n[20001], n[20002]].join(' '));"),
            S_OK);
  EXPECT_EQ(received.size(), 300'001u);
  EXPECT_EQ(received.back(), u'ü');
  EXPECT_THAT(page.TakeReports(), ElementsAre("300003 rend", "20003 0.6 0.79999 true NaN -Infinity"));
}

// Long texts cross in pieces ahead of their call's prompt: each long text argument in pieces of
// its own, and a long call as a whole. Cut anywhere, a piece could end inside a surrogate pair, so
// the same text goes at both parities. A sandboxed frame sends its pieces but cannot open the
// prompt and sends the call whole instead; the pieces it left must not mix with those of the
// next call.
TEST_F(BrowserComponent, LargeCallsArriveWholeWhereverTheirPiecesAreCut) {
  Page page;
  ASSERT_TRUE(page.ok());
  page.object().Define("echo", [](IUnknown*, const Arguments& arguments, IQuorV8Variant** result,
                                  std::u16string*) {
    if (arguments.empty() || !arguments[0]) return E_FAIL;
    arguments[0]->AddRef();
    *result = arguments[0];
    return S_OK;
  });
  page.object().Define(
      "join", [](IUnknown*, const Arguments& arguments, IQuorV8Variant** result, std::u16string*) {
        std::string joined;
        for (IQuorV8Variant* argument : arguments) joined += Describe(argument) + "|";
        *result = NewStringValue(PendrelBrowser::Utf16FromUtf8(joined));
        return S_OK;
      });
  ASSERT_EQ(ShowPageWithSandboxedFrame(page), S_OK);
  ASSERT_EQ(page.Run(R"(
      const frame = document.getElementById('f').contentWindow;
      const check = (from, value) => test.report(
          JSON.stringify(from.test.echo(value)) === JSON.stringify(value) ? 'same' : 'changed');
      check(window, '\u{1F493}'.repeat(100000));
      check(window, 'x' + '\u{1F493}'.repeat(100000));
      check(frame, '\u20AC'.repeat(70000) + 'f');
      check(window, 'Gr\u00FC\u00DFe '.repeat(30000) + '\u{1F493}');
      const many = Array.from({length: 8000}, (_, i) => 'item \u{1F493} ' + i);
      if (JSON.stringify(many).length < 100000) throw new Error('too short to go in pieces');
      check(window, many);
      check(frame, many);
      const [a, b] = ['a'.repeat(70000) + '\u00FC', '\u20AC' + 'b'.repeat(140000)];
      for (const from of [window, frame]) {
        test.report(from.test.join(a, 'small', b, 'end') === a + '|small|' + b + '|end|'
                        ? 'in order' : 'mixed');
      })"),
            S_OK);
  EXPECT_THAT(page.TakeReports(),
              ElementsAre("same", "same", "same", "same", "same", "same", "in order", "in order"));
  EXPECT_THAT(PendrelBrowser::TakePageErrors(), IsEmpty());
}

// A call whose native code runs script that calls again, whose native code runs script again:
// each text runs inside the call that ran it, before that call returns.
TEST_F(BrowserComponent, ScriptRunDuringACallRunsBeforeTheCallReturnsAlsoWhenNested) {
  Page page;
  ASSERT_TRUE(page.ok());
  page.object().Define("outer", [&](IUnknown* context, const Arguments&, IQuorV8Variant**,
                                    std::u16string*) {
    auto* browser = static_cast<IQuorBrowser*>(context);
    RunScript(browser, "window.log.push('outer script 1'); test.inner();");
    RunScript(browser, "window.log.push('outer script 2');");
    return S_OK;
  });
  page.object().Define("inner", [&](IUnknown* context, const Arguments&, IQuorV8Variant**,
                                    std::u16string*) {
    RunScript(static_cast<IQuorBrowser*>(context), "window.log.push('inner script');");
    return S_OK;
  });
  ASSERT_EQ(page.Register(), S_OK);
  ASSERT_EQ(page.Run("window.log = ['start']; test.outer(); window.log.push('after outer');"
                     "test.report(window.log.join(','));"),
            S_OK);
  EXPECT_THAT(page.TakeReports(),
              ElementsAre("start,outer script 1,inner script,outer script 2,after outer"));
}

// The proxy's way: the call is carried to the window thread with SendMessageW, and script that
// runs there joins the call too.
struct ForwardingWindow {
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1) {
      auto* browser = reinterpret_cast<IQuorBrowser*>(lParam);
      RunScript(browser, "window.log.push('from the window thread');");
      return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  ForwardingWindow() {
    static const bool registered = [] {
      WNDCLASSEXW windowClass{};
      windowClass.cbSize = sizeof windowClass;
      windowClass.lpfnWndProc = &Procedure;
      windowClass.lpszClassName = u"BrowserTestForwarder";
      return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
    window = CreateWindowExW(0, u"BrowserTestForwarder", nullptr, 0, 0, 0, 0, 0, nullptr, nullptr,
                             nullptr, nullptr);
  }
  ~ForwardingWindow() { DestroyWindow(window); }
  HWND window;
};

TEST_F(BrowserComponent, ACallForwardedToTheWindowThreadWaitingInExecuteScriptIsAnswered) {
  Page page;
  ASSERT_TRUE(page.ok());
  ForwardingWindow forwarder;
  page.object().Define("forward", [&](IUnknown* context, const Arguments&, IQuorV8Variant**,
                                      std::u16string*) {
    return SendMessageW(forwarder.window, WM_USER + 1, 0, LPARAM(context)) == 1 ? S_OK : E_FAIL;
  });
  ASSERT_EQ(page.Register(), S_OK);
  ASSERT_EQ(page.Run("window.log = []; test.forward(); window.log.push('returned');"
                     "test.report(window.log.join(','));"),
            S_OK);
  EXPECT_THAT(page.TakeReports(), ElementsAre("from the window thread,returned"));
}

TEST_F(BrowserComponent, ACallForwardedToAWindowThreadThatNeverPumpsFailsInThePage) {
  Page page;
  ASSERT_TRUE(page.ok());
  std::atomic<HWND> stuckWindow{nullptr};
  std::atomic<bool> release{false};
  std::thread stuck([&] {
    ForwardingWindow forwarder;
    stuckWindow = forwarder.window;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  while (!stuckWindow) std::this_thread::yield();
  const DWORD previous = win32::SetSendTimeout(300);
  page.object().Define("forward", [&](IUnknown* context, const Arguments&, IQuorV8Variant**,
                                      std::u16string*) {
    return SendMessageW(stuckWindow, WM_USER + 1, 0, LPARAM(context)) == 1 ? S_OK : E_FAIL;
  });
  ASSERT_EQ(page.Register(), S_OK);
  EXPECT_EQ(page.Run("try { test.forward(); test.report('returned'); }"
                     "catch (e) { test.report(e.message); }"),
            S_OK);
  win32::SetSendTimeout(previous);
  release = true;
  stuck.join();
  EXPECT_THAT(page.TakeReports(), ElementsAre("test.forward failed"));
}

TEST_F(BrowserComponent, PrintPageWritesThePageTextToAPdfInTheSpool) {
  Page page;
  ASSERT_TRUE(page.ok());
  page.loader().Serve("page.html", "text/html", Html("<h1>Printed heart rate report</h1>"));
  ASSERT_EQ(page.Navigate(std::string(kSite) + "page.html"), S_OK);
  const std::vector<std::string> before = win32::SpooledDocuments();
  ASSERT_EQ(page.browser()->PrintPage(), S_OK);
  const std::vector<std::string> after = win32::SpooledDocuments();
  ASSERT_EQ(after.size(), before.size() + 1);
  const std::filesystem::path printed = after.back();
  EXPECT_EQ(printed.parent_path(), std::filesystem::path(win32::SpoolFolder()));
  const std::string command = "pdftotext '" + printed.string() + "' -";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
  }
  EXPECT_THAT(text, ::testing::HasSubstr("Printed heart rate report"));
  std::filesystem::remove(printed);
}

TEST_F(BrowserComponent, PagesMadeInAdvanceAreTakenAtTheAskedSizeEachOnItsOwnWhileTheirOwnerLives) {
  EXPECT_EQ(PendrelBrowser::PreparedPages::Take(), nullptr) << "no owner, no page";
  {
    PendrelBrowser::PreparedPages prepared({0, 0, 0});
    Page first, second;  // 640 by 480, where a page made in advance is 800 by 600
    ASSERT_TRUE(first.ok() && second.ok());
    for (Page* page : {&first, &second}) ASSERT_EQ(ShowPlainPage(*page), S_OK);
    ASSERT_EQ(first.Run("window.mark = 'first'; test.report(innerWidth + 'x' + innerHeight);"), S_OK);
    ASSERT_EQ(second.Run("test.report(typeof window.mark + ' ' + innerWidth + 'x' + innerHeight);"),
              S_OK);
    EXPECT_THAT(first.TakeReports(), ElementsAre("640x480"));
    EXPECT_THAT(second.TakeReports(), ElementsAre("undefined 640x480"));
    EXPECT_NE(PendrelBrowser::PreparedPages::Take(), nullptr) << "the third";
    EXPECT_EQ(PendrelBrowser::PreparedPages::Take(), nullptr) << "all three taken";
  }
  EXPECT_EQ(PendrelBrowser::PreparedPages::Take(), nullptr) << "their owner is gone";
}

// Ends the browser of this process, when one runs, so that the next page starts one with the
// settings as they are then.
void EndBrowser() {
  const int running = PendrelBrowser::BrowserProcessId();
  if (running <= 0) return;
  kill(running, SIGKILL);
  ASSERT_TRUE(win32::WaitDispatchingSentMessages(
      [] { return PendrelBrowser::BrowserProcessId() == 0; }, kTestTimeoutMs));
}

// With one renderer allowed for each renderer group, a page held in a call to native code holds
// up the pages of its group and none of another: those answer calls, small and large, while it
// is held.
TEST_F(BrowserComponent, APageHeldInACallHoldsUpItsRendererGroupAndNoOther) {
  const int previousLimit = PendrelBrowser::SetRendererProcessLimit(1);
  EndBrowser();
  {
    // The held page's group is one made for it; group 0 is the browser's own.
    PendrelBrowser::PreparedPages prepared({1, 0, 1, 0});
    HeldCall hold;  // outlives the pages, whose calls may still be ending when they go
    Page held, apart, beside, apartToo;  // in groups 1, 0, 1 and 0
    ASSERT_TRUE(held.ok() && apart.ok() && beside.ok() && apartToo.ok());
    held.object().Define("hold", hold.Body(int(kTestTimeoutMs)));
    apart.object().Define("echo", [](IUnknown*, const Arguments& arguments, IQuorV8Variant** result,
                                     std::u16string*) {
      arguments.at(0)->AddRef();
      *result = arguments[0];
      return S_OK;
    });
    for (Page* page : {&held, &apart, &beside, &apartToo}) {
      ASSERT_EQ(ShowPlainPage(*page), S_OK);
      // Its load has ended: a load still ending would wait for the held page too.
      nlohmann::json value;
      std::string error;
      ASSERT_EQ(PendrelBrowser::EvaluateInPage(page->browser(), "1", value, error), S_OK);
    }
    {
      const PendrelBrowser::ScriptsWithoutWaiting withoutWaiting;
      ASSERT_EQ(held.Run("test.hold();"), S_OK);
    }
    ASSERT_TRUE(
        win32::WaitDispatchingSentMessages([&] { return hold.holding.load(); }, kTestTimeoutMs));
    // A text long enough to cross in pieces, and to come back past the prompt.
    EXPECT_EQ(apart.Run("const text = 'x'.repeat(200000);"
                        "test.report(test.echo(text) === text ? 'echoed' : 'changed');"),
              S_OK);
    EXPECT_THAT(apart.TakeReports(), ElementsAre("echoed"));
    PendrelBrowser::PageEvaluations evaluations;
    evaluations.Add(beside.browser(), "'beside'");
    evaluations.Add(apartToo.browser(), "'apart too'");
    nlohmann::json value;
    std::string error;
    HRESULT result = E_FAIL;
    EXPECT_EQ(evaluations.TakeFirst(value, error, result), 1u) << "the held page's renderer";
    EXPECT_EQ(value, "apart too");
    EXPECT_FALSE(hold.ended) << "a page of the other group waited for the held one";
    hold.released = true;
    EXPECT_EQ(evaluations.TakeFirst(value, error, result), 0u);
    EXPECT_EQ(value, "beside");
    EXPECT_TRUE(
        win32::WaitDispatchingSentMessages([&] { return hold.ended.load(); }, kTestTimeoutMs));
  }
  PendrelBrowser::SetRendererProcessLimit(previousLimit);
  EndBrowser();
}

// Tests after this one in the same process share the browser that it starts again.
TEST_F(BrowserComponent, KillingTheBrowserEndsPendingWaitsAndTheNextBrowserStartsAgain) {
  Page page;
  ASSERT_TRUE(page.ok());
  const int first = PendrelBrowser::BrowserProcessId();
  ASSERT_GT(first, 0);
  page.object().Define("kill", [&](IUnknown*, const Arguments&, IQuorV8Variant**, std::u16string*) {
    kill(first, SIGKILL);
    return S_OK;
  });
  ASSERT_EQ(page.Register(), S_OK);
  // Only the browser's end can end this wait: a wait that missed it would outlast the test's
  // own time limit and fail it.
  PendrelBrowser::SetBrowserTimeout(600'000);
  EXPECT_EQ(page.Run("test.kill(); while (true) {}"), E_FAIL);
  EXPECT_EQ(page.Run("1;"), E_FAIL);
  PendrelBrowser::TakePageErrors();

  Page next;
  ASSERT_TRUE(next.ok());
  EXPECT_NE(PendrelBrowser::BrowserProcessId(), first);
  EXPECT_EQ(next.Run("1;"), S_OK);
}

}  // namespace
}  // namespace BrowserTests
