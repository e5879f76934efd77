#include "plotengine/svg/svg_piece_drawer.h"

#include <exception>
#include <string_view>
#include <vector>

#include "plotengine/svg/svg_element_visitor.h"
#include "plotengine/svg/svg_tree_reader.h"
#include "plotengine/svg/svg_use_tag.h"

namespace Quor {

namespace {

using Tree = boost::property_tree::ptree;

// Draws each run of children as it is read, and lets go of it. Only the root and groups are
// opened: any other large element (a definition, a text) is drawn whole, as its run is.
class PieceDrawer : public SvgPieceSink {
 public:
  PieceDrawer(const std::string& applicationName, const std::u16string& fileName)
      : m_applicationName(applicationName), m_fileName(fileName) {}

  std::unique_ptr<SvgGdiplusRenderer> TakeRenderer() { return std::move(m_renderer); }

  bool MayOpen(std::string_view name, int depth) override {
    return name == (depth == 1 ? "svg" : "g");
  }

  void Opened(Tree& /*parent*/, Tree& element, int depth) override {
    if (depth == 1) {
      m_renderer = SvgCanvasFor(element, m_applicationName, m_fileName);
      return;
    }
    m_groups.push_back(SvgElementVisitor(*m_renderer).EnterGroup(element));
  }

  void RunRead(Tree& element, int /*depth*/) override {
    SvgElementVisitor(*m_renderer).VisitChildren(element);
    element.clear();
  }

  // The markers, a plot's hundred thousand elements, are drawn from their tags.
  bool TakesElement(std::string_view tag, int /*depth*/) override { return m_use.Read(tag); }
  void TakeElement(int /*depth*/) override {
    SvgElementVisitor(*m_renderer).DrawUse(m_use.Href(), m_use.X(), m_use.Y(), m_use.Style());
  }

  void Closed(Tree& parent, Tree& /*element*/, int depth) override {
    if (depth == 1) return;
    SvgElementVisitor(*m_renderer).LeaveGroup(m_groups.back());
    m_groups.pop_back();
    parent.pop_back();  // the group, drawn
  }

 private:
  const std::string& m_applicationName;
  const std::u16string& m_fileName;
  std::unique_ptr<SvgGdiplusRenderer> m_renderer;
  std::vector<SvgElementVisitor::GroupFrame> m_groups;
  SvgUseTag m_use;
};

}  // namespace

std::unique_ptr<SvgGdiplusRenderer> SvgCanvasFor(const Tree& root,
                                                 const std::string& applicationName,
                                                 const std::u16string& fileName) {
  const float width = root.get_optional<float>("<xmlattr>.width").value_or(0.0f);
  const float height = root.get_optional<float>("<xmlattr>.height").value_or(0.0f);
  return std::make_unique<SvgGdiplusRenderer>(applicationName, "Plot", width, height, fileName);
}

std::unique_ptr<SvgGdiplusRenderer> DrawSvgInPieces(const std::string& text,
                                                    const std::string& applicationName,
                                                    const std::u16string& fileName) {
  PieceDrawer drawer(applicationName, fileName);
  Tree tree;
  try {
    if (!ReadSvgTreeInPieces(text, tree, drawer)) return nullptr;
  } catch (const std::exception&) {
    return nullptr;  // the partial drawing goes, and with it any file begun
  }
  return drawer.TakeRenderer();
}

}  // namespace Quor
