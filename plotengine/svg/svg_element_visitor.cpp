/*
 * Draws an SVG property tree onto the renderer by dispatching each child element on its name. A
 * visitor with no definition id draws. One with an id collects a clip or filter: rects gather into
 * m_rects, a blur sets m_blur, and the destructor passes them to the renderer. Groups, definitions
 * and use elements visit their contents with a fresh nested visitor between the renderer's Enter
 * and Leave. Translations and clips pushed on the way in are popped on the way out in reverse
 * order.
 */
#include "plotengine/svg/svg_element_visitor.h"

#include <boost/algorithm/string/trim.hpp>
#include <boost/lexical_cast.hpp>

#include "plotengine/svg/bad_svg_exception.h"
#include "plotengine/svg/svg_patterns.h"

namespace Quor {

namespace {

using Tree = boost::property_tree::ptree;

// The value of the attribute, as the path "<xmlattr>.name" finds it, or null. Read where the
// tree holds it: a plot's hundred thousand markers each read four.
const std::string* FindAttribute(const Tree& element, const std::string& name) {
  // Built once, so that no key string is made per lookup.
  static const std::string attributes = "<xmlattr>";
  const auto found = element.find(attributes);
  if (found == element.not_found()) return nullptr;
  const auto value = found->second.find(name);
  // Points into the tree and stays valid as long as the tree does.
  return value == found->second.not_found() ? nullptr : &value->second.data();
}

// A required attribute; a missing one fails the render with the tree's error naming its path.
const std::string& Attribute(const Tree& element, const std::string& name) {
  if (const std::string* value = FindAttribute(element, name)) return *value;
  // The throw below only satisfies the return type.
  element.get_child(Tree::path_type("<xmlattr>." + name));  // throws the error naming the path
  throw bad_svg_exception();                                // not reached: the attribute is missing
}

std::string OptionalAttribute(const Tree& element, const std::string& name) {
  const std::string* value = FindAttribute(element, name);
  return value ? *value : std::string();
}

float FloatAttribute(const Tree& element, const std::string& name, float fallback = 0.0f) {
  return ParseFloatClassic(Attribute(element, name), fallback);
}

// Tries a strict cast first; if the text is not a whole number, falls back to its leading number,
// or 0.
float CastOrLeadingNumber(const std::string& text) {
  try {
    return boost::lexical_cast<float>(text);
  } catch (const boost::bad_lexical_cast&) {
    return ParseFloatClassic(text, 0.0f);
  }
}

// The angle of "rotate(a cx cy)"; 0 for any other transform.
float RotationAngle(const std::string& transform) {
  const std::optional<std::string> angle = MatchRotation(transform);
  return angle ? CastOrLeadingNumber(*angle) : 0.0f;
}

}  // namespace

SvgElementVisitor::SvgElementVisitor(SvgGdiplusRenderer& renderer, std::string definitionId)
    : m_renderer(renderer), m_definitionId(std::move(definitionId)) {}

// Runs when a definition's nested visitor goes out of scope, after its children. Clip or filter is
// chosen on m_rects alone: any definition without rects is defined as a filter with m_blur.
SvgElementVisitor::~SvgElementVisitor() {
  if (!InDefinition()) return;
  if (!m_rects.empty()) m_renderer.DefineClip(m_definitionId, m_rects);
  else m_renderer.DefineFilter(m_definitionId, m_blur);
}

void SvgElementVisitor::VisitChildren(const Tree& element) {
  for (const auto& [name, child] : element) VisitElement(name, child);
}

// Unknown names are ignored, and so are attribute and comment nodes.
void SvgElementVisitor::VisitElement(const std::string& name, const Tree& element) {
  if (name == "rect") VisitRect(element);
  else if (name == "path") VisitPath(element);
  else if (name == "g") VisitGroup(element);
  else if (name == "clipPath") VisitDefinitionGroup(element, false);
  else if (name == "filter") VisitDefinitionGroup(element, true);
  else if (name == "feGaussianBlur") VisitGaussianBlur(element);
  else if (name == "defs") VisitDefs(element);
  else if (name == "use") VisitUse(element);
  else if (name == "circle") VisitCircle(element);
  else if (name == "line") VisitLine(element);
  else if (name == "ellipse") VisitEllipse(element);
  else if (name == "text") VisitText(element);
}

void SvgElementVisitor::VisitRect(const Tree& element) {
  // Inside a definition the style is skipped and the rect adds only its geometry to the clip.
  if (!InDefinition()) m_renderer.ApplyStyle(Attribute(element, "style"));
  const float x = FloatAttribute(element, "x"), y = FloatAttribute(element, "y");
  const float width = FloatAttribute(element, "width"), height = FloatAttribute(element, "height");
  if (InDefinition()) m_rects.emplace_back(x, y, width, height);
  else m_renderer.DrawRect(x, y, width, height, OptionalAttribute(element, "filter"));
}

void SvgElementVisitor::VisitPath(const Tree& element) {
  // A path may not appear in a clip or filter definition.
  if (InDefinition()) throw bad_svg_exception();
  m_renderer.ApplyStyle(Attribute(element, "style"));
  m_renderer.DrawPath(Attribute(element, "d"));
}

void SvgElementVisitor::VisitGroup(const Tree& element) {
  const GroupFrame frame = EnterGroup(element);
  {
    // The nested drawing visitor's scope ends before LeaveGroup pops what EnterGroup pushed.
    SvgElementVisitor children(m_renderer);
    children.VisitChildren(element);
  }
  LeaveGroup(frame);
}

SvgElementVisitor::GroupFrame SvgElementVisitor::EnterGroup(const Tree& element) {
  if (InDefinition()) throw bad_svg_exception();
  m_renderer.Enter();
  const std::string clipId = UrlReferenceId(OptionalAttribute(element, "clip-path"));
  const auto offsets = MatchTranslation(OptionalAttribute(element, "transform"));
  GroupFrame frame;
  frame.translated = offsets.has_value();
  if (frame.translated) {
    float dx = 0, dy = 0;
    // The strict cast must succeed for both offsets; if either fails, both are re-read by the
    // leading-number parser.
    try {
      dx = boost::lexical_cast<float>(offsets->first);
      dy = boost::lexical_cast<float>(offsets->second);
    } catch (const boost::bad_lexical_cast&) {
      dx = ParseFloatClassic(offsets->first, 0.0f);
      dy = ParseFloatClassic(offsets->second, 0.0f);
    }
    m_renderer.PushTranslation(dx, dy);
  }
  // The clip counts as pushed only if the group names one and the renderer accepts it; `clipped`
  // records whether to pop it.
  frame.clipped = !clipId.empty() && m_renderer.PushClipRegion(clipId);
  return frame;
}

void SvgElementVisitor::LeaveGroup(const GroupFrame& frame) {
  if (frame.clipped) m_renderer.PopClipRegion();
  if (frame.translated) m_renderer.PopTransform();
  m_renderer.Leave();
}

void SvgElementVisitor::VisitDefinitionGroup(const Tree& element, bool filter) {
  // A filter may not be nested in a definition, while a clipPath may.
  if (filter && InDefinition()) throw bad_svg_exception();
  const std::string id = OptionalAttribute(element, "id");
  // A definition without an id is skipped entirely, contents included.
  if (id.empty()) return;
  m_renderer.Enter();
  {
    // This visitor's destructor registers the definition at the closing brace, before Leave.
    SvgElementVisitor definition(m_renderer, id);
    definition.VisitChildren(element);
  }
  m_renderer.Leave();
}

void SvgElementVisitor::VisitGaussianBlur(const Tree& element) {
  // Only a blur of SourceAlpha inside a definition is accepted.
  if (!InDefinition() || Attribute(element, "in") != "SourceAlpha") throw bad_svg_exception();
  // A value that does not parse gets the fallback 1.0 rather than 0.
  m_blur = FloatAttribute(element, "stdDeviation", 1.0f);
}

void SvgElementVisitor::VisitDefs(const Tree& element) {
  for (const auto& [name, child] : element) {
    // Each child is only registered here; it is drawn later when a use element refers to it.
    if (name.empty() || name[0] == '<') continue;  // the defs' own attributes and comments
    m_renderer.RegisterDefinition(Attribute(child, "id"), name, child);
  }
}

void SvgElementVisitor::VisitUse(const Tree& element) {
  const std::string& href = Attribute(element, "xlink:href");
  const float x = FloatAttribute(element, "x"), y = FloatAttribute(element, "y");
  DrawUse(href, x, y, Attribute(element, "style"));
}

void SvgElementVisitor::DrawUse(const std::string& href, float x, float y, const std::string& style) {
  const std::string_view id = LocalHrefId(href);
  m_renderer.PushTranslation(x, y);
  m_renderer.ApplyStyle(style);
  // An unknown id draws nothing, but the translation is still popped.
  if (const SvgGdiplusRenderer::Definition* definition = m_renderer.FindDefinition(id)) {
    m_renderer.Enter();
    // A fresh drawing visitor draws the stored element as if it stood here, offset by x and y.
    SvgElementVisitor(m_renderer).VisitElement(definition->first, definition->second);
    m_renderer.Leave();
  }
  m_renderer.PopTransform();
}

void SvgElementVisitor::VisitCircle(const Tree& element) {
  m_renderer.ApplyStyle(Attribute(element, "style"));
  m_renderer.DrawCircle(FloatAttribute(element, "cx"), FloatAttribute(element, "cy"), FloatAttribute(element, "r"));
}

void SvgElementVisitor::VisitLine(const Tree& element) {
  // The dash pattern is cleared so that a dash left by an earlier element does not carry over to
  // this line.
  m_renderer.Style().dashPattern.clear();
  m_renderer.ApplyStyle(Attribute(element, "style"));
  m_renderer.DrawLine(FloatAttribute(element, "x1"), FloatAttribute(element, "y1"), FloatAttribute(element, "x2"),
                      FloatAttribute(element, "y2"));
}

void SvgElementVisitor::VisitEllipse(const Tree& element) {
  // Inside a definition the style is skipped, but the ellipse is still drawn.
  if (!InDefinition()) m_renderer.ApplyStyle(Attribute(element, "style"));
  m_renderer.DrawEllipse(FloatAttribute(element, "cx"), FloatAttribute(element, "cy"), FloatAttribute(element, "rx"),
                         FloatAttribute(element, "ry"), RotationAngle(OptionalAttribute(element, "transform")));
}

void SvgElementVisitor::VisitText(const Tree& element) {
  m_renderer.ApplyStyle(OptionalAttribute(element, "style"));
  // The text content is trimmed, a missing anchor or baseline passes as empty, and the angle comes
  // from any rotate transform.
  m_renderer.DrawText(boost::algorithm::trim_copy(element.data()), OptionalAttribute(element, "text-anchor"),
                      OptionalAttribute(element, "dominant-baseline"), FloatAttribute(element, "x"),
                      FloatAttribute(element, "y"), RotationAngle(OptionalAttribute(element, "transform")));
}

}  // namespace Quor
