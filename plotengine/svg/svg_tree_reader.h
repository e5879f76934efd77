// The XML reader's property tree of a plot's printable SVG, and how deeply its elements nest.
#pragma once

#include <boost/property_tree/ptree.hpp>

#include <string>
#include <string_view>

namespace Quor {

// How deeply the elements of the text nest, found without parsing it: the XML reader parses
// nested elements recursively, and text nested deeper than any plot draws must be refused before
// it can exhaust the stack. Comments, declarations and quoted attribute values are stepped over.
std::size_t SvgElementNesting(const std::string& text);

// The tree that read_xml without flags makes of the text, with read_xml's errors (the parse error
// with its message and line). The text may be written into while it is read.
boost::property_tree::ptree ReadSvgTree(std::string& text);

// What a read a piece at a time hands on while the tree is made, for a caller that acts on the
// tree as it grows (and may prune what it has acted on). Depths count elements, the root 1.
class SvgPieceSink {
 public:
  virtual ~SvgPieceSink() = default;
  // Whether an element of more than a piece's worth of text, named `name`, may be read a piece
  // at a time; when not, it is parsed whole with the run it lies in. Declining the root declines
  // the whole read.
  virtual bool MayOpen(std::string_view /*name*/, int /*depth*/) { return true; }
  // `element`, the last child of `parent`, has been made from its start tag; its content follows.
  virtual void Opened(boost::property_tree::ptree& /*parent*/,
                      boost::property_tree::ptree& /*element*/, int /*depth*/) {}
  // A run of `element`'s children has been added to it, after those it held.
  virtual void RunRead(boost::property_tree::ptree& /*element*/, int /*depth*/) {}
  // Whether the sink acts itself on the element of the tag `tag` (the whole text of a tag that
  // closes itself, `depth` deep in an element read a piece at a time), which then never joins
  // the tree: it keeps what it needs of it for TakeElement, which follows once the children
  // before it have been handed on. An element it takes must be one the XML reader reads, with
  // the attribute values read as it reads them.
  virtual bool TakesElement(std::string_view /*tag*/, int /*depth*/) { return false; }
  virtual void TakeElement(int /*depth*/) {}
  // All of `element`, the last child of `parent`, has been read.
  virtual void Closed(boost::property_tree::ptree& /*parent*/,
                      boost::property_tree::ptree& /*element*/, int /*depth*/) {}
};

// Makes the same tree in `tree`, read a piece at a time: the XML reader's nodes of a whole plot
// take a third as much memory again as the tree made of them, and would all be held until the
// last of the tree is made; a piece's are let go of before the next is read. False, with `tree`
// empty, for a text with a comment or declaration, text beside the children of a large element,
// or content after the root, or one that is not well-formed: ReadSvgTree reads those whole. (The
// tree has no move: it is filled where the caller keeps it.) What the sink throws ends the read.
bool ReadSvgTreeInPieces(const std::string& text, boost::property_tree::ptree& tree);
bool ReadSvgTreeInPieces(const std::string& text, boost::property_tree::ptree& tree,
                         SvgPieceSink& sink);

}  // namespace Quor
