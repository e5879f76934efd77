/*
 * Reads a plot's printable SVG through the view's own browser, turning the browser's layout and
 * drawing of it into C++ values for geometry checks. Each page call goes through Evaluated. LayOut
 * passes the SVG text into kLayOutScript, which places it in the page, measures texts, clips,
 * ticks and data-area drawing, and removes it again. LayOut then parses the JSON it returns into
 * an SvgLayout. DrawInBrowser does the same with kDrawScript and writes the returned PNG to a
 * file. A page failure comes back as an empty answer, and each caller turns that into an empty
 * result.
 */
#include "views/tests/browser/svg_layout_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/browser/base64.h"
#include "host/browser/page_inspection.h"

namespace ViewsTest {

namespace {

// Places the SVG in the page out of sight, reads the boxes the browser gives its texts (of a
// turned text, the box around it), the clips above each, and the strokes of its paths that are
// at most 8 pixels long, and what is drawn in the data area (marks, paths and dashed lines,
// filled rectangles, ellipses), then takes it out again.
constexpr char kLayOutScript[] = R"JS(
(function (svgText) {
  var holder = document.createElement('div');
  holder.style.cssText = 'position:absolute;left:0;top:0;visibility:hidden;pointer-events:none';
  holder.innerHTML = svgText;
  document.body.appendChild(holder);
  try {
    var svg = holder.querySelector('svg'), origin = svg.getBoundingClientRect();
    var box = function (r) {
      return [r.left - origin.left, r.top - origin.top, r.right - origin.left, r.bottom - origin.top];
    };
    var clips = {};
    Array.prototype.forEach.call(svg.querySelectorAll('clipPath'), function (c) {
      var r = c.querySelector('rect');
      if (!r) return;
      var x = +r.getAttribute('x'), y = +r.getAttribute('y');
      clips[c.id] = [x, y, x + +r.getAttribute('width'), y + +r.getAttribute('height')];
    });
    var order = new Map();
    Array.prototype.forEach.call(svg.querySelectorAll('*'), function (e, i) { order.set(e, i); });
    var clipOf = function (t) {
      var clip = null;
      for (var e = t.parentNode; e && e !== svg; e = e.parentNode) {
        var named = /url\(#(.*)\)/.exec(e.getAttribute('clip-path') || '');
        var c = named && clips[named[1]];
        if (!c) continue;
        clip = clip ? [Math.max(clip[0], c[0]), Math.max(clip[1], c[1]),
                       Math.min(clip[2], c[2]), Math.min(clip[3], c[3])] : c;
      }
      return clip;
    };
    var styled = function (e, name) {
      var found = new RegExp('(^|;)' + name + ':([^;]*)').exec(e.getAttribute('style') || '');
      return found ? found[2] : '';
    };
    var texts = Array.prototype.map.call(svg.querySelectorAll('text'), function (t) {
      return {text: t.textContent, box: box(t.getBoundingClientRect()), clip: clipOf(t),
              baseline: t.hasAttribute('dominant-baseline'), order: order.get(t),
              fill: styled(t, 'fill')};
    });
    var first = svg.querySelector('clipPath');
    var area = first ? clips[first.id] : null;
    var inArea = function (e) { return !!area && !e.closest('defs') && clipOf(e) !== null; };
    var marks = [], strokes = [], fills = [], ellipses = [];
    Array.prototype.forEach.call(svg.querySelectorAll('use'), function (u) {
      if (inArea(u)) marks.push({box: box(u.getBoundingClientRect()), stroke: styled(u, 'stroke'),
                                 order: order.get(u)});
    });
    Array.prototype.forEach.call(svg.querySelectorAll('path'), function (p) {
      if (!inArea(p)) return;
      var segments = [], re = /([ML])\s*([-0-9.]+)\s+([-0-9.]+)/g, m, last = null;
      while ((m = re.exec(p.getAttribute('d') || ''))) {
        var at = [+m[2], +m[3]];
        if (m[1] === 'L' && last) segments.push([last[0], last[1], at[0], at[1]]);
        last = at;
      }
      strokes.push({segments: segments, stroke: styled(p, 'stroke'),
                    width: +styled(p, 'stroke-width') || 1, order: order.get(p)});
    });
    // A dashed stroke is written as lines, each a segment of its own.
    Array.prototype.forEach.call(svg.querySelectorAll('line'), function (l) {
      if (!inArea(l)) return;
      strokes.push({segments: [[+l.getAttribute('x1'), +l.getAttribute('y1'),
                                +l.getAttribute('x2'), +l.getAttribute('y2')]],
                    stroke: styled(l, 'stroke'), width: +styled(l, 'stroke-width') || 1,
                    order: order.get(l)});
    });
    Array.prototype.forEach.call(svg.querySelectorAll('rect'), function (r) {
      if (!inArea(r) || r.closest('clipPath')) return;
      var x = +r.getAttribute('x'), y = +r.getAttribute('y');
      fills.push({box: [x, y, x + +r.getAttribute('width'), y + +r.getAttribute('height')],
                  fill: styled(r, 'fill'), order: order.get(r)});
    });
    Array.prototype.forEach.call(svg.querySelectorAll('ellipse'), function (e) {
      if (!inArea(e)) return;
      var turn = /rotate\(([-0-9.]+)/.exec(e.getAttribute('transform') || '');
      ellipses.push({cx: +e.getAttribute('cx'), cy: +e.getAttribute('cy'),
                     rx: +e.getAttribute('rx'), ry: +e.getAttribute('ry'),
                     angle: turn ? +turn[1] : 0});
    });
    var ticks = [];
    Array.prototype.forEach.call(svg.querySelectorAll('path'), function (p) {
      if (p.closest('defs')) return;
      var d = p.getAttribute('d') || '', re = /M\s*([-0-9.]+)\s+([-0-9.]+)\s*L\s*([-0-9.]+)\s+([-0-9.]+)(?=\s*(M|$))/g, m;
      while ((m = re.exec(d))) {
        var x1 = +m[1], y1 = +m[2], x2 = +m[3], y2 = +m[4];
        if (Math.abs(x2 - x1) + Math.abs(y2 - y1) <= 8) {
          ticks.push([Math.min(x1, x2), Math.min(y1, y2), Math.max(x1, x2), Math.max(y1, y2)]);
        }
      }
    });
    return {width: +svg.getAttribute('width'), height: +svg.getAttribute('height'), texts: texts,
            ticks: ticks, area: area, marks: marks, strokes: strokes, fills: fills,
            ellipses: ellipses};
  } finally {
    holder.parentNode.removeChild(holder);
  }
})
)JS";

// Draws the SVG as an image on a white canvas of its size: the PNG's data URL.
constexpr char kDrawScript[] = R"JS(
(function (svgText) {
  return new Promise(function (done, fail) {
    var image = new Image();
    image.onload = function () {
      var canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      var ctx = canvas.getContext('2d');
      ctx.fillStyle = 'white';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      ctx.drawImage(image, 0, 0);
      done(canvas.toDataURL('image/png'));
    };
    image.onerror = function () { fail(new Error('the browser could not read the SVG')); };
    image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svgText);
  });
})
)JS";

// The value of a script expression in the view's page (a promise waited for), as JSON text;
// empty, and a failure of the test, when the page threw.
std::string Evaluated(ShownView& shown, const std::string& expression) {
  nlohmann::json value;
  std::string error;
  // A throw in the page is recorded as a non-fatal test failure, so the test keeps running, and
  // the empty string tells the caller to give up.
  if (FAILED(PendrelBrowser::EvaluateInPage(shown.plot->Browser(), expression, value, error))) {
    ADD_FAILURE() << "the page threw: " << error;
    return {};
  }
  // The value comes back as JSON text, so a string result arrives quoted and escaped, and callers
  // parse it once more.
  return value.dump();
}

// Takes the first four numbers of a JSON array; at() throws when there are fewer. Clip, tick and
// text boxes are left, top, right, bottom, but segments reuse it as x1, y1, x2, y2 in drawing
// order.
SvgBox BoxOf(const nlohmann::json& value) {
  return {value.at(0).get<double>(), value.at(1).get<double>(), value.at(2).get<double>(),
          value.at(3).get<double>()};
}

}  // namespace

std::string PrintableSvg(ShownView& shown) {
  // The promise resolves only after the plot's paint has ended and its printable SVG is ready, so
  // the SVG never reflects a half-finished paint.
  const std::string answer = Evaluated(
      shown,
      "new Promise(function (done) {"
      "  var plot = etch.get_plot('local');"
      "  plot.when_painted().done(function () { plot.printable_svg().done(done); });"
      "})");
  if (answer.empty()) return {};
  const nlohmann::json svg = nlohmann::json::parse(answer);
  // An answer that is not a string (null, for one) gives an empty SVG, just as a page failure
  // does.
  return svg.is_string() ? svg.get<std::string>() : std::string();
}

SvgLayout LayOut(ShownView& shown, const std::string& svg) {
  // Dumping the SVG as a JSON string yields a quoted, escaped script literal, so the markup
  // reaches the script's function as its argument unchanged.
  const std::string answer =
      Evaluated(shown, std::string(kLayOutScript) + "(" + nlohmann::json(svg).dump() + ")");
  SvgLayout layout;
  // On failure the layout is all empty: zero size, no texts and no data area.
  if (answer.empty()) return layout;
  const nlohmann::json read = nlohmann::json::parse(answer);
  layout.width = read.at("width").get<double>();
  layout.height = read.at("height").get<double>();
  for (const nlohmann::json& text : read.at("texts")) {
    SvgText each{text.at("text").get<std::string>(), BoxOf(text.at("box")), std::nullopt,
                 text.at("baseline").get<bool>(), text.at("order").get<int>(),
                 RgbaOf(text.at("fill").get<std::string>())};
    // A text under no clipped group keeps no clip.
    if (!text.at("clip").is_null()) each.clip = BoxOf(text.at("clip"));
    layout.texts.push_back(each);
  }
  for (const nlohmann::json& tick : read.at("ticks")) layout.ticks.push_back(BoxOf(tick));
  // The data area is the rect of the first clipPath in document order. Without one the script
  // collects no marks, strokes, fills or ellipses, since it counts only elements under a clip, and
  // only when this area exists.
  if (!read.at("area").is_null()) layout.dataArea = BoxOf(read.at("area"));
  for (const nlohmann::json& mark : read.at("marks")) {
    layout.marks.push_back({BoxOf(mark.at("box")), RgbaOf(mark.at("stroke").get<std::string>()),
                            mark.at("order").get<int>()});
  }
  // Paths and lines are listed alike; a path with a single point is still listed, with no
  // segments.
  for (const nlohmann::json& stroke : read.at("strokes")) {
    SvgStroke each{{}, RgbaOf(stroke.at("stroke").get<std::string>()),
                   stroke.at("width").get<double>(), stroke.at("order").get<int>()};
    for (const nlohmann::json& segment : stroke.at("segments")) {
      each.segments.push_back(BoxOf(segment));
    }
    layout.strokes.push_back(each);
  }
  for (const nlohmann::json& fill : read.at("fills")) {
    layout.fills.push_back({BoxOf(fill.at("box")), RgbaOf(fill.at("fill").get<std::string>()),
                            fill.at("order").get<int>()});
  }
  for (const nlohmann::json& e : read.at("ellipses")) {
    layout.ellipses.push_back({e.at("cx").get<double>(), e.at("cy").get<double>(),
                               e.at("rx").get<double>(), e.at("ry").get<double>(),
                               e.at("angle").get<double>()});
  }
  return layout;
}

std::string RgbaOf(const std::string& css) {
  double r = 0, g = 0, b = 0, a = 0;
  // A colour not written as rgba(...), such as rgb(...) or a hex code, gives "". %lf skips spaces
  // before each number, but a space before a comma breaks the match.
  if (std::sscanf(css.c_str(), "rgba(%lf,%lf,%lf,%lf)", &r, &g, &b, &a) != 4) return "";
  // Alpha is scaled and truncated: 0.5 gives 127 (127.5 cut down), and anything above 1 is held at
  // 255. Red, green and blue are truncated too, so 12.7 becomes 12.
  const int alpha = std::clamp(int(a * 255.0), 0, 255);
  return std::to_string(int(r)) + "," + std::to_string(int(g)) + "," + std::to_string(int(b)) +
         "," + std::to_string(alpha);
}

bool SegmentMeetsBox(const std::array<double, 4>& segment, const SvgBox& box, double slack) {
  // Cut the segment to the box, one side after the other (Liang and Barsky).
  const double x0 = segment[0], y0 = segment[1], dx = segment[2] - x0, dy = segment[3] - y0;
  // Each side holds p (the segment's pull against that side) and q (the start point's distance
  // inside it, with the box grown by slack).
  const double sides[4][2] = {{-dx, x0 - (box[0] - slack)}, {dx, (box[2] + slack) - x0},
                              {-dy, y0 - (box[1] - slack)}, {dy, (box[3] + slack) - y0}};
  double from = 0, to = 1;
  for (const auto& side : sides) {
    // With p zero the segment runs parallel to that side, and it misses the box exactly when its
    // start lies outside. A zero-length segment therefore meets the box only if its point lies
    // within the grown box.
    if (side[0] == 0) {
      if (side[1] < 0) return false;
      continue;
    }
    // This is where the segment's line crosses this side, as a fraction of the way from its start.
    const double t = side[1] / side[0];
    // A side the segment enters raises the first fraction still inside; a side it leaves lowers
    // the last. For example, (0,5)-(10,5) against [2,0,4,10] with no slack gives from 0.2 and to
    // 0.4, so it meets the box.
    if (side[0] < 0) {
      from = std::max(from, t);
    } else {
      to = std::min(to, t);
    }
    // An empty range of fractions means no part of the segment lies inside every side.
    if (from > to) return false;
  }
  return true;
}

bool DrawInBrowser(ShownView& shown, const std::string& svg, const std::filesystem::path& png) {
  const std::string answer =
      Evaluated(shown, std::string(kDrawScript) + "(" + nlohmann::json(svg).dump() + ")");
  if (answer.empty()) return false;
  // get<std::string> throws if the page answered anything but a string.
  const std::string url = nlohmann::json::parse(answer).get<std::string>();
  const std::string prefix = "data:image/png;base64,";
  // rfind at position 0 tests only for the prefix at the start. A data URL of another image type,
  // such as one a browser may give in place of PNG, is refused.
  if (url.rfind(prefix, 0) != 0) return false;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the size is read. If the file cannot be made, file_size throws rather than returning false.
  std::ofstream(png, std::ios::binary) << PendrelBrowser::Base64Decode(url.substr(prefix.size()));
  return std::filesystem::file_size(png) > 0;
}

// Both the shared width and the shared height must exceed slack. [0,0,10,10] and [9.6,0,20,10]
// share 0.4 pixels across, so they do not overlap, and boxes that only touch never do.
bool Overlap(const SvgBox& a, const SvgBox& b, double slack) {
  return std::min(a[2], b[2]) - std::max(a[0], b[0]) > slack &&
         std::min(a[3], b[3]) - std::max(a[1], b[1]) > slack;
}

// The outer box is grown by slack on every side, so an edge up to half a pixel past it still
// counts as within.
bool Within(const SvgBox& inner, const SvgBox& outer, double slack) {
  return inner[0] >= outer[0] - slack && inner[1] >= outer[1] - slack &&
         inner[2] <= outer[2] + slack && inner[3] <= outer[3] + slack;
}

std::string BoxText(const SvgBox& box) {
  // The stream's default precision shows six significant digits, enough to read a box in a failure
  // message.
  std::ostringstream text;
  text << "[" << box[0] << ", " << box[1] << ", " << box[2] << ", " << box[3] << "]";
  return text.str();
}

}  // namespace ViewsTest
