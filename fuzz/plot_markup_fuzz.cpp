// The plot markup the views write and the plot's script compiles through the proxy: the parser
// and the script writer, over any text. A text must compile to script or be refused, leaving
// the script untouched; parsing alone must agree with the compile on every text without a
// range of record positions (which parses but is refused). Any crash, hang, exception or huge
// allocation is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "plotengine/markup/compile_markup.h"
#include "plotengine/markup/markup_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string markup(RhythFuzz::AsText(data, size));
  std::string script = "untouched";
  const bool compiled = Quor::CompileEtchMarkup(markup, script);
  if (!compiled && script != "untouched") std::abort();
  Zavi::Markup::AST ast;
  std::string message;
  int line = 0;
  const bool parsed = Quor::ParseEtchMarkup(markup, ast, message, line);
  if (compiled && !parsed) std::abort();
  return 0;
}
