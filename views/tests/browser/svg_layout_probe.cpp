#include "views/tests/browser/svg_layout_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/browser/base64.h"
#include "host/browser/page_inspection.h"

namespace ViewsTest {

namespace {

// Places the SVG in the page out of sight, reads the boxes the browser gives its texts (of a
// turned text, the box around it), the clips above each, and the strokes of its paths that are
// at most 8 pixels long, then takes it out again.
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
    var texts = Array.prototype.map.call(svg.querySelectorAll('text'), function (t) {
      var clip = null;
      for (var e = t.parentNode; e && e !== svg; e = e.parentNode) {
        var named = /url\(#(.*)\)/.exec(e.getAttribute('clip-path') || '');
        var c = named && clips[named[1]];
        if (!c) continue;
        clip = clip ? [Math.max(clip[0], c[0]), Math.max(clip[1], c[1]),
                       Math.min(clip[2], c[2]), Math.min(clip[3], c[3])] : c;
      }
      return {text: t.textContent, box: box(t.getBoundingClientRect()), clip: clip,
              baseline: t.hasAttribute('dominant-baseline')};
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
            ticks: ticks};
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
  if (FAILED(PendrelBrowser::EvaluateInPage(shown.plot->Browser(), expression, value, error))) {
    ADD_FAILURE() << "the page threw: " << error;
    return {};
  }
  return value.dump();
}

SvgBox BoxOf(const nlohmann::json& value) {
  return {value.at(0).get<double>(), value.at(1).get<double>(), value.at(2).get<double>(),
          value.at(3).get<double>()};
}

}  // namespace

std::string PrintableSvg(ShownView& shown) {
  const std::string answer = Evaluated(
      shown,
      "new Promise(function (done) {"
      "  var plot = etch.get_plot('local');"
      "  plot.when_painted().done(function () { plot.printable_svg().done(done); });"
      "})");
  if (answer.empty()) return {};
  const nlohmann::json svg = nlohmann::json::parse(answer);
  return svg.is_string() ? svg.get<std::string>() : std::string();
}

SvgLayout LayOut(ShownView& shown, const std::string& svg) {
  const std::string answer =
      Evaluated(shown, std::string(kLayOutScript) + "(" + nlohmann::json(svg).dump() + ")");
  SvgLayout layout;
  if (answer.empty()) return layout;
  const nlohmann::json read = nlohmann::json::parse(answer);
  layout.width = read.at("width").get<double>();
  layout.height = read.at("height").get<double>();
  for (const nlohmann::json& text : read.at("texts")) {
    SvgText each{text.at("text").get<std::string>(), BoxOf(text.at("box")), std::nullopt,
                 text.at("baseline").get<bool>()};
    if (!text.at("clip").is_null()) each.clip = BoxOf(text.at("clip"));
    layout.texts.push_back(each);
  }
  for (const nlohmann::json& tick : read.at("ticks")) layout.ticks.push_back(BoxOf(tick));
  return layout;
}

bool DrawInBrowser(ShownView& shown, const std::string& svg, const std::filesystem::path& png) {
  const std::string answer =
      Evaluated(shown, std::string(kDrawScript) + "(" + nlohmann::json(svg).dump() + ")");
  if (answer.empty()) return false;
  const std::string url = nlohmann::json::parse(answer).get<std::string>();
  const std::string prefix = "data:image/png;base64,";
  if (url.rfind(prefix, 0) != 0) return false;
  std::ofstream(png, std::ios::binary) << PendrelBrowser::Base64Decode(url.substr(prefix.size()));
  return std::filesystem::file_size(png) > 0;
}

bool Overlap(const SvgBox& a, const SvgBox& b, double slack) {
  return std::min(a[2], b[2]) - std::max(a[0], b[0]) > slack &&
         std::min(a[3], b[3]) - std::max(a[1], b[1]) > slack;
}

bool Within(const SvgBox& inner, const SvgBox& outer, double slack) {
  return inner[0] >= outer[0] - slack && inner[1] >= outer[1] - slack &&
         inner[2] <= outer[2] + slack && inner[3] <= outer[3] + slack;
}

std::string BoxText(const SvgBox& box) {
  std::ostringstream text;
  text << "[" << box[0] << ", " << box[1] << ", " << box[2] << ", " << box[3] << "]";
  return text.str();
}

}  // namespace ViewsTest
