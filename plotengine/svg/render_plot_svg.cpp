/*
 * Refuses nesting that is too deep, then tries the piecewise drawer. If that gives no renderer, it
 * parses the whole tree and visits the children of the svg root. Either way the renderer is
 * finished before it returns.
 */
#include "plotengine/svg/render_plot_svg.h"

#include <utility>

#include "plotengine/svg/bad_svg_exception.h"
#include "plotengine/svg/svg_element_visitor.h"
#include "plotengine/svg/svg_piece_drawer.h"
#include "plotengine/svg/svg_tree_reader.h"

namespace Quor {

std::unique_ptr<SvgGdiplusRenderer> RenderPlotSvg(std::string svg,
                                                  const std::string& applicationName,
                                                  const std::u16string& fileName) {
  // The check runs before either drawer walks the text.
  if (SvgElementNesting(svg) > kMaxNesting) throw bad_svg_exception();
  std::unique_ptr<SvgGdiplusRenderer> renderer = DrawSvgInPieces(svg, applicationName, fileName);
  // A null renderer means the text is not in the form the plots write.
  if (!renderer) {
    const boost::property_tree::ptree tree = ReadSvgTree(svg);
    // The tree holds all that is drawn: the text goes before the drawing needs memory of its own.
    std::string().swap(svg);
    const boost::property_tree::ptree& root = tree.get_child("svg");
    renderer = SvgCanvasFor(root, applicationName, fileName);
    SvgElementVisitor visitor(*renderer);
    visitor.VisitChildren(root);
  }
  // With a file name, this is the call that writes the file.
  renderer->Finish();
  return renderer;
}

}  // namespace Quor
