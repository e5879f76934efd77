/*
 * Tests the embedded script table, how script-set names are read, how sets are assembled, and the
 * page that inlines the local set. Table lookups must be exact. Appending adds a script's text and
 * then CRLF. Sets are built from the same appended texts, with jQuery, main and remote placed
 * first and the rest following in table order. The final test checks that BuildLocalPage returns
 * the same complete page to eight threads calling it at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "plotengine/local_page.h"
#include "plotengine/scripts/embedded_scripts.h"
#include "plotengine/scripts/script_sets.h"
#include "plotengine_test_support.h"

namespace {

using namespace Quor;

// Names in plain byte order, as ListEmbeddedScripts must return them: "drag_scale.js" comes before
// "drag_scroller.js" because 'a' < 'r', and "empty_note.js" before "event_dispatcher.js" because
// 'm' < 'v'. ExpectedSet also walks this list to order the scripts that follow jquery, main and
// remote.
const std::vector<std::string> kTableOrder = {
    "bar.js",        "box.js",           "button.js",        "canvas_layer.js", "check_props.js",
    "cursor.js",     "data_room.js",     "drag_scale.js",    "drag_scroller.js", "draw.js",         "ellipse.js",
    "empty_note.js",
    "event_dispatcher.js", "fractal.js", "graticule.js",     "histogram.js",    "jquery.js",
    "label_placer.js", "legend.js",     "main.js",          "pix_data.js",      "plot.js",         "remote.js",
    "scaling.js",    "scatter.js",       "setup.js",         "styles.js",       "svg_layer.js",
    "text_layer.js", "text_region.js",   "tplot.js",         "types.js",        "utility.js",
    "vlines.js",     "zoom.js"};

// Every listed name must resolve and split into at most kMaxScriptChunks chunks of no more than
// 1600 characters each. jquery.js must need more than 100 chunks, so splitting a long script is
// really exercised.
TEST(ScriptTable, HoldsTheScriptsInNameOrderInShortChunks) {
  std::vector<std::string> names;
  ListEmbeddedScripts(names);
  EXPECT_EQ(names, kTableOrder);
  for (const std::string& name : names) {
    const EmbeddedScript* script = FindEmbeddedScript(name);
    ASSERT_NE(script, nullptr) << name;
    std::vector<std::size_t> lengths;
    // The returned total must be positive, so no script in the table is empty.
    const std::size_t total = GetScriptChunkLengths(*script, lengths);
    EXPECT_GT(total, 0u) << name;
    EXPECT_LE(lengths.size(), kMaxScriptChunks) << name;
    for (std::size_t length : lengths) EXPECT_LE(length, 1600u) << name;
    if (name == "jquery.js") {
      EXPECT_GT(lengths.size(), 100u);
    }
  }
  // A different case, a trailing space or a missing extension each fail to match, so lookup
  // compares the whole name exactly.
  EXPECT_EQ(FindEmbeddedScript("Main.js"), nullptr);
  EXPECT_EQ(FindEmbeddedScript("main.js "), nullptr);
  EXPECT_EQ(FindEmbeddedScript("main"), nullptr);
}

// The buffer starts with "x" to show that the script is appended after existing text rather than
// replacing it.
TEST(ScriptTable, AppendsAScriptWithCrLf) {
  std::string expected = "x";
  expected += ScriptSource("bar.js") + "\r\n";
  std::string buffer = "x";
  ASSERT_TRUE(AppendEmbeddedScript("bar.js", buffer));
  EXPECT_EQ(buffer, expected);
  // A failed lookup returns false and leaves the buffer exactly as it was.
  EXPECT_FALSE(AppendEmbeddedScript("absent.js", buffer));
  EXPECT_EQ(buffer, expected);
}

// Each row gives the name, whether it is a set, the flags written, whether it can be served, and
// its MIME type. An empty MIME means the lookup must fail. "etch.js" gives 3, "etch_local.js"
// gives 1 and "etch_no_jquery.js" gives 2.
TEST(ScriptSets, ReadSetNamesAndMimeTypes) {
  const struct {
    const char* name;
    bool set;
    unsigned flags;
    bool servable;
    const char* mime;
  } cases[] = {
      {"etch_local.js", true, 1, true, "text/javascript"},
      {"etch.js", true, 3, true, "text/javascript"},
      {"etch_no_jquery.js", true, 2, true, "text/javascript"},
      {"etch_not_local.js", true, 3, true, "text/javascript"},
      {"etch_no_no_local.js", true, 3, true, "text/javascript"},  // the second "no" keeps it
      {"etch_remote_no_remote.js", true, 1, true, "text/javascript"},
      {"etch_no_other_jquery.js", true, 3, true, "text/javascript"},  // other words clear it
      {"etch__local_.js", true, 1, true, "text/javascript"},
      {".js", true, 3, true, "text/javascript"},
      {"_.js", true, 3, true, "text/javascript"},
      {"Etch_Local.JS", true, 1, true, ""},  // a set, but no MIME type
      {"local_etch.js", false, 3, false, "text/javascript"},
      {"etch.js.map", false, 3, false, ""},
      {"etch.html", false, 3, false, "text/html"},
      {"etch", false, 3, false, ""},
      {"main.js", false, 3, true, "text/javascript"},
      {"Main.js", false, 3, false, "text/javascript"},
  };
  for (const auto& c : cases) {
    // Starting from 99 shows that the call writes flags for every name, including 3 for names that
    // are not sets.
    unsigned flags = 99;
    EXPECT_EQ(ParseScriptSetName(c.name, flags), c.set) << c.name;
    EXPECT_EQ(flags, c.flags) << c.name;
    EXPECT_EQ(IsServableScriptName(c.name), c.servable) << c.name;
    // Starting from "stale" shows the result is overwritten; it is only compared when the lookup
    // succeeds.
    std::string mime = "stale";
    EXPECT_EQ(GetMimeTypeForName(c.name, mime), *c.mime != '\0') << c.name;
    if (*c.mime) {
      EXPECT_EQ(mime, c.mime) << c.name;
    }
  }
}

// The set's scripts as the source files hold them (jQuery as the table holds it).
std::string ExpectedSet(bool jquery, bool remote) {
  std::string expected;
  std::string jqueryText;
  // The jQuery text already ends with its CRLF when appended this way, so none is added after it.
  AppendEmbeddedScript("jquery.js", jqueryText);
  if (jquery) expected += jqueryText;
  expected += ScriptSource("main.js") + "\r\n";
  if (remote) expected += ScriptSource("remote.js") + "\r\n";
  for (const std::string& name : kTableOrder) {
    // These three are skipped because they were already placed ahead of the rest.
    if (name != "jquery.js" && name != "main.js" && name != "remote.js") {
      expected += ScriptSource(name) + "\r\n";
    }
  }
  return expected;
}

TEST(ScriptSets, AssembleJQueryMainRemoteThenTheRestInTableOrder) {
  // Flags 0 to 3 cover every combination of the two bits. A buffer starting as "stale" must end
  // equal to the set alone, so assembly replaces its contents.
  for (unsigned flags = 0; flags < 4; ++flags) {
    std::string buffer = "stale";
    ASSERT_TRUE(AssembleScriptSet(flags, buffer));
    EXPECT_EQ(buffer, ExpectedSet(flags & kScriptJQuery, flags & kScriptRemote)) << flags;
  }
  std::string local;
  AssembleScriptSet(kScriptJQuery, local);
  // rfind with position 0 only matches at the start, so this checks that jQuery's banner opens the
  // set.
  EXPECT_EQ(local.rfind("/*!\n * jQuery JavaScript Library v1.6.2\n", 0), 0u);
}

TEST(LocalPage, InlinesTheLocalSetOnceForEveryThread) {
  std::string scripts;
  AssembleScriptSet(kScriptJQuery, scripts);
  const std::string expected =
      "<!doctype html><html> <head>  <script type='text/javascript'>" + scripts +
      "  </script>  <style type=\"text/css\">   body { margin: 0px; padding: 0px; }   div { "
      "position: absolute; width: 100%; height: 100%; }  </style> </head> <body>  <div "
      "id=\"local\">  </div> </body></html>";
  std::vector<std::string> pages(8);
  std::vector<std::thread> threads;
  // The threads call BuildLocalPage concurrently, and each must still receive the whole page, byte
  // for byte.
  for (std::string& page : pages) threads.emplace_back([&page] { page = BuildLocalPage(); });
  for (std::thread& thread : threads) thread.join();
  for (const std::string& page : pages) EXPECT_EQ(page, expected);
}

}  // namespace
