/*
 * Turns a parsed markup tree into script source by visiting each value with boost::apply_visitor,
 * where each operator() appends its own kind's text to m_script. Write resets the buffer and the
 * flag, then writes the outer array. Nested objects, arrays and providers recurse through
 * WriteValue, so the output nests exactly as the tree does. The text is moved out only if no visit
 * set m_unwritable.
 */
#include "plotengine/markup/markup_script_writer.h"

#include <algorithm>

#include <boost/variant/apply_visitor.hpp>
#include <boost/variant/get.hpp>

#include "plotengine/markup/js_string_literal.h"
#include "plotengine/markup/script_number.h"

namespace Quor {
namespace {

using namespace Zavi::Markup;

// The float-or-keyword parts of a range: the number, or null for "begin" and "end".
struct RangeEndText {
  std::string& script;
  void operator()(double number) const { AppendSixDigitScriptNumber(script, number); }
  void operator()(BeginType) const { script += "null"; }
  void operator()(EndType) const { script += "null"; }
};

// Whether a member name can stand unquoted in an object literal: letters, digits, "_" and "$",
// not starting with a digit.
bool IsPlainName(const std::string& name) {
  // Only ASCII letters count: "line-width" or "2nd" fails this test and gets quoted.
  const auto plain = [](char c, bool first) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
           (!first && c >= '0' && c <= '9');
  };
  if (name.empty() || !plain(name.front(), true)) return false;
  return std::all_of(name.begin() + 1, name.end(), [&](char c) { return plain(c, false); });
}

// Parses the two hex digits at `at`, so "ff" gives 255.
int HexPair(const std::string& digits, std::size_t at) {
  return std::stoi(digits.substr(at, 2), nullptr, 16);
}

}  // namespace

bool EtchMarkupScriptWriter::Write(const AST& ast, std::string& script) {
  // Both members are reset here, so every call starts from fresh state.
  m_script = "[\n";
  m_unwritable = false;
  for (std::size_t i = 0; i < ast.declarations.size(); ++i) {
    if (i) m_script += ",\n";
    // Each declaration becomes {property_name: <literal>, markup: <value>}, separated by ",\n".
    m_script += "{\nproperty_name: ";
    AppendJsStringLiteral(m_script, ast.declarations[i].name);
    m_script += ",\nmarkup:\n";
    WriteValue(ast.declarations[i].value);
    m_script += "\n}";
  }
  m_script += "\n]";
  // On failure the partial text stays in m_script and `script` is left as it was.
  if (m_unwritable) return false;
  script = std::move(m_script);
  return true;
}

void EtchMarkupScriptWriter::WriteValue(const Value& value) { boost::apply_visitor(*this, value); }

void EtchMarkupScriptWriter::operator()(double number) { AppendSixDigitScriptNumber(m_script, number); }

void EtchMarkupScriptWriter::operator()(bool boolean) { m_script += boolean ? "true" : "false"; }

void EtchMarkupScriptWriter::operator()(const TextGenerator& source) {
  // Writes ['text_generator', <id literal>, <colour>].
  WriteProvider("['text_generator', ", source.id, source.colour);
}

void EtchMarkupScriptWriter::operator()(const Generator& generator) {
  WriteProvider("['generator', ", generator.id, generator.interval);
}

template <class Domain>
void EtchMarkupScriptWriter::WriteProvider(const char* head, const std::string& id,
                                           const Domain& domain) {
  m_script += head;
  AppendJsStringLiteral(m_script, id);
  m_script += ", ";
  (*this)(domain);
  m_script += "]";
}

void EtchMarkupScriptWriter::operator()(const std::string& text) {
  AppendJsStringLiteral(m_script, text);
}

void EtchMarkupScriptWriter::operator()(const Object& object) {
  m_script += "{\n";
  for (std::size_t i = 0; i < object.declarations.size(); ++i) {
    if (i) m_script += ",\n";
    // Any other name would end the literal's syntax: it goes in quotes.
    const std::string& name = object.declarations[i].name;
    if (IsPlainName(name)) {
      m_script += name;
    } else {
      AppendJsStringLiteral(m_script, name);
    }
    m_script += ": ";
    WriteValue(object.declarations[i].value);
  }
  m_script += "\n}";
}

void EtchMarkupScriptWriter::operator()(const Colour& colour) {
  m_script += "new etch.Colour(";
  // Reads four digit pairs at offsets 0, 2, 4 and 6, so "ff8000ff" becomes new etch.Colour(255,
  // 128, 0, 255). The digits must hold at least eight hex characters.
  for (std::size_t at = 0; at < 8; at += 2) {
    if (at) m_script += ", ";
    m_script += std::to_string(HexPair(colour.digits, at));
  }
  m_script += ")";
}

void EtchMarkupScriptWriter::operator()(const Interval& interval) {
  const auto* range = boost::get<FloatInterval>(&interval.range);
  if (!range) {
    // Record positions have no script form: the scripts' intervals run over numbers only.
    m_unwritable = true;
    return;
  }
  m_script += "['interval', ";
  // A numeric end writes its six-digit text, while "begin" or "end" writes null. For example:
  // ['interval', 0, 0.5, null, etch.kClosedInterval].
  boost::apply_visitor(RangeEndText{m_script}, range->begin);
  m_script += ", ";
  AppendSixDigitScriptNumber(m_script, range->step);
  m_script += ", ";
  boost::apply_visitor(RangeEndText{m_script}, range->end);
  // The kind of interval end picks which constant closes the array.
  m_script += boost::get<OpenInterval>(&interval.end) ? ", etch.kOpenInterval]"
                                                       : ", etch.kClosedInterval]";
}

void EtchMarkupScriptWriter::operator()(const Array& array) {
  m_script += "[";
  // Array elements stay on one line, separated by ", ".
  for (std::size_t i = 0; i < array.elements.size(); ++i) {
    if (i) m_script += ", ";
    WriteValue(array.elements[i]);
  }
  m_script += "]";
}

void EtchMarkupScriptWriter::operator()(NullType) { m_script += "null"; }

}  // namespace Quor
