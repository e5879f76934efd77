#include "plotengine/svg/svg_tree_reader.h"

#include <boost/property_tree/xml_parser.hpp>

#include <algorithm>

namespace Quor {

namespace {

namespace rapidxml = boost::property_tree::detail::rapidxml;
namespace xml_parser = boost::property_tree::xml_parser;
using Tree = boost::property_tree::ptree;

// Elements are parsed in runs of about this many bytes of text; the content of a larger one is
// read so in turn.
constexpr std::size_t kPieceBytes = 64 * 1024;
// How many elements deep the content of a large one is read so. Each level's content is scanned
// once more to find its children's ends: deeper ones are parsed whole, which bounds the scans
// for text nested deeply on purpose. The plots' markers lie two deep.
constexpr int kDeepestOpenedElement = 8;

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool AllXmlSpace(const std::string& text, std::size_t from, std::size_t to) {
  return std::all_of(text.begin() + std::ptrdiff_t(from), text.begin() + std::ptrdiff_t(to),
                     IsXmlSpace);
}

// The '>' that ends the tag opened by the '<' at `at`, stepping over quoted attribute values;
// npos when the text ends first.
std::size_t TagEnd(const std::string& text, std::size_t at) {
  char quote = 0;
  for (std::size_t end = at + 1; end < text.size(); ++end) {
    if (quote) {
      if (text[end] == quote) quote = 0;
    } else if (text[end] == '"' || text[end] == '\'') {
      quote = text[end];
    } else if (text[end] == '>') {
      return end;
    }
  }
  return std::string::npos;
}

// The tree of the whole text as read_xml makes it, with its errors, but parsed where the text
// lies: read_xml would first copy the text into a buffer of its own (of twice its size as it
// grows).
void ReadWhole(std::string& text, Tree& tree) {
  try {
    rapidxml::xml_document<char> document;
    document.parse<rapidxml::parse_comment_nodes>(text.data());
    for (rapidxml::xml_node<char>* child = document.first_node(); child;
         child = child->next_sibling()) {
      xml_parser::read_xml_node(child, tree, 0);
    }
  } catch (rapidxml::parse_error& error) {
    const long line = long(std::count(text.data(), error.where<char>(), '\n') + 1);
    throw xml_parser::xml_parser_error(error.what(), std::string(), line);
  }
}

// Reads a run of complete elements, each into `parent` as read_xml_node does. The run is parsed
// in a copy of its own, so that the text stays as it was. False when the XML reader refuses it.
class PieceReader {
 public:
  bool Read(const char* begin, const char* end, Tree& parent) {
    m_piece.assign(begin, end);
    m_document.clear();  // lets go of the nodes of the piece before
    try {
      m_document.parse<rapidxml::parse_comment_nodes>(m_piece.data());
    } catch (const rapidxml::parse_error&) {
      return false;
    }
    for (rapidxml::xml_node<char>* node = m_document.first_node(); node;
         node = node->next_sibling()) {
      xml_parser::read_xml_node(node, parent, 0);
    }
    return true;
  }

 private:
  std::string m_piece;
  rapidxml::xml_document<char> m_document;
};

// Reads the text's elements as the XML reader does, but an element of more than a piece's worth
// of text is not parsed whole: its start tag is read alone, then its children in runs of about
// a piece, each run parsed and made into tree nodes before the next. An element read that way
// gets the white space between its children as its text, as the XML reader gives it; any other
// text of its own, a comment or a declaration anywhere, or a run the reader refuses, and the
// whole is refused.
class PiecewiseReader {
 public:
  PiecewiseReader(const std::string& text, SvgPieceSink& sink) : m_text(text), m_sink(sink) {}

  bool ReadDocument(Tree& tree) {
    std::size_t at = 0;
    while (at < m_text.size() && IsXmlSpace(m_text[at])) ++at;
    const Tag root = TagAt(at);
    if (!root.IsStart() || root.selfClosing || !m_sink.MayOpen(NameOf(root), 1)) return false;
    Tree* node = ReadStartTag(root, tree);
    if (!node) return false;
    m_sink.Opened(tree, *node, 1);
    const std::size_t endTag = ReadContent(*node, root.close + 1, 1);
    if (endTag == std::string::npos) return false;
    if (!AllXmlSpace(m_text, TagAt(endTag).close + 1, m_text.size())) return false;
    m_sink.Closed(tree, *node, 1);
    return true;
  }

 private:
  struct Tag {
    std::size_t open = std::string::npos;   // its '<'
    std::size_t close = std::string::npos;  // its '>'
    char kind = 0;                          // the character after '<'
    bool selfClosing = false;
    bool IsStart() const {
      return close != std::string::npos && kind != '/' && kind != '!' && kind != '?';
    }
    bool IsEnd() const { return close != std::string::npos && kind == '/'; }
  };

  // The tag at `open`; no close when the text ends first.
  Tag TagAt(std::size_t open) const {
    Tag tag;
    if (open >= m_text.size() || m_text[open] != '<') return tag;
    tag.open = open;
    tag.kind = open + 1 < m_text.size() ? m_text[open + 1] : '\0';
    tag.close = TagEnd(m_text, open);
    tag.selfClosing = tag.close != std::string::npos && m_text[tag.close - 1] == '/';
    return tag;
  }

  // The whole text of a tag, from its '<' to its '>'.
  std::string_view TextOf(const Tag& tag) const {
    return std::string_view(m_text).substr(tag.open, tag.close + 1 - tag.open);
  }

  // The element name of a start tag.
  std::string_view NameOf(const Tag& start) const {
    const std::size_t end = m_text.find_first_of(" \t\r\n/>", start.open + 1);
    return std::string_view(m_text).substr(start.open + 1, end - start.open - 1);
  }

  // One past the '>' of the end tag of the element that `start` opens; npos when the text ends
  // first or a comment or declaration comes before.
  std::size_t ElementEnd(const Tag& start) const {
    if (start.selfClosing) return start.close + 1;
    std::size_t depth = 1;
    for (std::size_t at = m_text.find('<', start.close); at != std::string::npos;
         at = m_text.find('<', at)) {
      const Tag tag = TagAt(at);
      if (!tag.IsStart() && !tag.IsEnd()) return std::string::npos;
      at = tag.close + 1;
      if (tag.IsEnd() && --depth == 0) return at;
      if (tag.IsStart() && !tag.selfClosing) ++depth;
    }
    return std::string::npos;
  }

  // The element of the start tag alone, without its content, added to `parent`; null when the
  // reader refuses it.
  Tree* ReadStartTag(const Tag& start, Tree& parent) {
    const std::string alone = m_text.substr(start.open, start.close + 1 - start.open) + "</a>";
    if (!m_reader.Read(alone.data(), alone.data() + alone.size(), parent)) return nullptr;
    return &parent.back().second;
  }

  // Reads the children of `element`, `depth` elements deep (the root 1), from `from` up to its
  // end tag, whose '<' it returns; npos when refused.
  std::size_t ReadContent(Tree& element, std::size_t from, int depth) {
    std::string ownText;
    std::size_t runBegin = from;
    const auto readRun = [&](std::size_t end) {
      if (end == runBegin) return true;
      const bool read = m_reader.Read(m_text.data() + runBegin, m_text.data() + end, element);
      runBegin = end;
      if (read) m_sink.RunRead(element, depth);
      return read;
    };
    for (std::size_t at = from;;) {
      const Tag tag = TagAt(m_text.find('<', at));
      if (tag.open == std::string::npos || !AllXmlSpace(m_text, at, tag.open))
        return std::string::npos;
      ownText.append(m_text, at, tag.open - at);
      if (tag.IsEnd()) {
        if (!readRun(tag.open)) return std::string::npos;
        element.data() = std::move(ownText);
        return tag.open;
      }
      if (!tag.IsStart()) return std::string::npos;
      if (tag.selfClosing && m_sink.TakesElement(TextOf(tag), depth + 1)) {
        if (!readRun(tag.open)) return std::string::npos;
        m_sink.TakeElement(depth + 1);
        at = runBegin = tag.close + 1;
        continue;
      }
      const std::size_t end = ElementEnd(tag);
      if (end == std::string::npos) return std::string::npos;
      if (end - tag.open <= kPieceBytes || depth >= kDeepestOpenedElement ||
          !m_sink.MayOpen(NameOf(tag), depth + 1)) {
        at = end;
        if (at - runBegin >= kPieceBytes && !readRun(at)) return std::string::npos;
        continue;
      }
      if (!readRun(tag.open)) return std::string::npos;
      Tree* child = ReadStartTag(tag, element);
      if (!child) return std::string::npos;
      m_sink.Opened(element, *child, depth + 1);
      const std::size_t childEndTag = ReadContent(*child, tag.close + 1, depth + 1);
      if (childEndTag == std::string::npos) return std::string::npos;
      m_sink.Closed(element, *child, depth + 1);
      at = runBegin = TagAt(childEndTag).close + 1;
    }
  }

  const std::string& m_text;
  SvgPieceSink& m_sink;
  PieceReader m_reader;
};

}  // namespace

std::size_t SvgElementNesting(const std::string& text) {
  std::size_t depth = 0, deepest = 0;
  for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at)) {
    if (text.compare(at, 4, "<!--") == 0) {
      at = text.find("-->", at);
      if (at == std::string::npos) break;
      continue;
    }
    const char kind = at + 1 < text.size() ? text[at + 1] : '\0';
    const std::size_t end = TagEnd(text, at);
    if (end == std::string::npos) break;
    if (kind == '/') {
      if (depth > 0) --depth;
    } else if (kind != '!' && kind != '?' && text[end - 1] != '/') {
      deepest = std::max(deepest, ++depth);
    }
    at = end;
  }
  return deepest;
}

bool ReadSvgTreeInPieces(const std::string& text, Tree& tree, SvgPieceSink& sink) {
  tree.clear();
  if (PiecewiseReader(text, sink).ReadDocument(tree)) return true;
  tree.clear();
  return false;
}

bool ReadSvgTreeInPieces(const std::string& text, Tree& tree) {
  SvgPieceSink keepsAll;
  return ReadSvgTreeInPieces(text, tree, keepsAll);
}

Tree ReadSvgTree(std::string& text) {
  Tree tree;
  if (!ReadSvgTreeInPieces(text, tree)) ReadWhole(text, tree);
  return tree;
}

}  // namespace Quor
