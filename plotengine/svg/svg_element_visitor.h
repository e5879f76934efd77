// A walk over the elements of printable SVG in document order, drawing them with a renderer or,
// while it carries a definition id, collecting a clip or blur definition that is committed to
// the renderer when the visitor is destroyed. Lives for one walk over one element list.
#pragma once

#include <boost/property_tree/ptree.hpp>

#include <string>
#include <vector>

#include "plotengine/svg/svg_renderer.h"

namespace Quor {

class SvgElementVisitor {
 public:
  explicit SvgElementVisitor(SvgGdiplusRenderer& renderer, std::string definitionId = {});
  ~SvgElementVisitor();
  SvgElementVisitor(const SvgElementVisitor&) = delete;
  SvgElementVisitor& operator=(const SvgElementVisitor&) = delete;

  // Visits each child element in order; attributes, comments and unknown elements are skipped.
  void VisitChildren(const boost::property_tree::ptree& element);
  void VisitElement(const std::string& name, const boost::property_tree::ptree& element);

  // What a group pushes (its translation and clip) before its children are drawn, for
  // LeaveGroup to pop after them; the two bracket a group drawn a piece at a time.
  struct GroupFrame {
    bool translated = false;
    bool clipped = false;
  };
  GroupFrame EnterGroup(const boost::property_tree::ptree& element);
  void LeaveGroup(const GroupFrame& frame);

  // A use of the definition `href` names, at (x, y) in `style`: what a use element draws, for a
  // caller that read its attributes itself.
  void DrawUse(const std::string& href, float x, float y, const std::string& style);

 private:
  using Tree = boost::property_tree::ptree;
  bool InDefinition() const { return !m_definitionId.empty(); }
  void VisitRect(const Tree& element);
  void VisitPath(const Tree& element);
  void VisitGroup(const Tree& element);
  void VisitDefinitionGroup(const Tree& element, bool filter);
  void VisitGaussianBlur(const Tree& element);
  void VisitDefs(const Tree& element);
  void VisitUse(const Tree& element);
  void VisitCircle(const Tree& element);
  void VisitLine(const Tree& element);
  void VisitEllipse(const Tree& element);
  void VisitText(const Tree& element);

  SvgGdiplusRenderer& m_renderer;
  std::string m_definitionId;
  std::vector<Gdiplus::RectF> m_rects;
  float m_blur = 0.0f;
};

}  // namespace Quor
