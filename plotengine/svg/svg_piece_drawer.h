// Drawing a plot's printable SVG while it is read, a piece at a time. What is drawn is let go
// of before the next piece is read, so a plot of a hundred thousand markers never stands as a
// whole tree (that tree takes fifteen times the text). Drawing in document order needs no more:
// a marker or clip is only found when its definition came before it.
#pragma once

#include <boost/property_tree/ptree.hpp>

#include <memory>
#include <string>

#include "plotengine/svg/svg_renderer.h"

namespace Quor {

// The canvas the root element asks for. A size with a unit suffix is not a plain number and reads
// as 0, which no canvas takes.
std::unique_ptr<SvgGdiplusRenderer> SvgCanvasFor(const boost::property_tree::ptree& root,
                                                 const std::string& applicationName,
                                                 const std::u16string& fileName);

// The text drawn as the whole tree of it would be, not yet finished; null when the text is not
// one a piece reader takes (ReadSvgTreeInPieces), its root is not `svg`, or anything fails while
// it is drawn. The caller then draws it from the whole tree, which gives what failed in the
// order a whole read finds it (a later parse error before an earlier missing attribute).
std::unique_ptr<SvgGdiplusRenderer> DrawSvgInPieces(const std::string& text,
                                                    const std::string& applicationName,
                                                    const std::u16string& fileName);

}  // namespace Quor
