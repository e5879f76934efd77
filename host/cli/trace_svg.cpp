/*
 * Renders a TracePicture as a standalone SVG document. TraceScale fixes the value range from the
 * finite samples and maps times at 100 pixels a second and values onto a 240-pixel band. TraceSvg
 * then appends a white background, the caption, the axes, one polyline per run of finite samples
 * and a group per mark, all placed with that same scale. The width grows with the duration, so 10
 * s of samples gives 70 + 1000 + 20 = 1090 pixels.
 */
#include "host/cli/trace_svg.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <limits>

#include "core/seconds_text.h"
#include "host/cli/markup_text.h"

namespace PendrelHost {

namespace {

constexpr double kPixelsPerSecond = 100;
// Margins around the trace band, in pixels: value labels end 5 pixels inside the left one, the
// caption sits in the top one and the second labels in the bottom one.
constexpr double kLeft = 70, kRight = 20, kTop = 40, kBottom = 40;
constexpr double kTraceHeight = 240;
constexpr double kDotRadius = 4;

// Pixel coordinates with two decimals, in the classic locale whatever the user's.
std::string Number(double value) {
  char text[64];
  // to_chars writes no terminator, so the string ends at the pointer it returns.
  return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr);
}

// A value as "%.4g" writes it in the classic locale.
std::string ShortNumber(double value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 4).ptr);
}

// Maps times and sample values to the picture's pixels.
class TraceScale {
 public:
  explicit TraceScale(const TracePicture& picture) : m_start(picture.start) {
    // Missing samples (NaN) have no value to range over.
    m_low = std::numeric_limits<double>::infinity();
    m_high = -m_low;
    for (const float sample : picture.samples) {
      if (!std::isfinite(sample)) continue;
      m_low = std::min(m_low, double(sample));
      m_high = std::max(m_high, double(sample));
    }
    // When no sample is finite, low is still above high, so a fixed range of -1 to 1 is used.
    if (m_high < m_low) {
      m_low = -1.0;
      m_high = 1.0;
    }
    // When all samples are equal the range has zero width; widening it by 1 each way keeps Y from
    // dividing by zero, so all 5 gives a range of 4 to 6.
    if (m_high <= m_low) {
      m_low -= 1;
      m_high += 1;
    }
  }
  double X(double time) const { return kLeft + (time - m_start) * kPixelsPerSecond; }
  double Y(double value) const {
    const double clamped = std::clamp(value, m_low, m_high);
    // The highest value lands on the band's top edge at kTop and the lowest on its bottom edge;
    // low 0, high 2 and value 1 gives 40 + 0.5 * 240 = 160. Values outside the range are clamped
    // onto the band.
    return kTop + (m_high - clamped) / (m_high - m_low) * kTraceHeight;
  }
  double Low() const { return m_low; }
  double High() const { return m_high; }

 private:
  double m_start;
  double m_low;
  double m_high;
};

// One line for each run of samples: a gap of missing ones (NaN) is left blank, not bridged.
std::string Polyline(const TracePicture& picture, const TraceScale& scale) {
  std::string lines, points;
  const auto endLine = [&] {
    if (!points.empty()) {
      lines += "<polyline class=\"trace\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\" points=\"" +
               points + "\"/>\n";
    }
    points.clear();
  };
  for (std::size_t i = 0; i < picture.samples.size(); ++i) {
    // A non-finite sample closes the current line, so its neighbours are not joined across the
    // gap.
    if (!std::isfinite(picture.samples[i])) {
      endLine();
      continue;
    }
    if (!points.empty()) points += ' ';
    points += Number(scale.X(picture.start + double(i) * picture.period)) + ',' +
              Number(scale.Y(picture.samples[i]));
  }
  endLine();
  return lines;
}

// Whole seconds along the bottom, and the value range at the left.
std::string Axes(const TracePicture& picture, const TraceScale& scale, double width) {
  const double duration = double(picture.samples.size()) * picture.period;
  const double bottom = kTop + kTraceHeight;
  std::string text = "<rect x=\"" + Number(kLeft) + "\" y=\"" + Number(kTop) + "\" width=\"" +
                     Number(width - kLeft - kRight) + "\" height=\"" + Number(kTraceHeight) +
                     "\" fill=\"none\" stroke=\"#c0c0c0\"/>\n";
  // Counted, not stepped: a step of a second may not change a time of many digits.
  const double firstSecond = std::ceil(picture.start);
  // Counts every whole second from the first one at or after the start to the last one within the
  // samples. A start of 2.5 with 10 s of samples gives ticks at 3 through 12, which is floor(12.5
  // - 3) + 1 = 10 of them.
  const auto seconds = int64_t(std::max(0.0, std::floor(picture.start + duration - firstSecond) + 1));
  for (int64_t i = 0; i < seconds; ++i) {
    const double second = firstSecond + double(i);
    const std::string x = Number(scale.X(second));
    const std::string label = Quor::SecondsText(second);
    text += "<line x1=\"" + x + "\" y1=\"" + Number(bottom) + "\" x2=\"" + x + "\" y2=\"" +
            Number(bottom + 5) + "\" stroke=\"#808080\"/><text x=\"" + x + "\" y=\"" +
            Number(bottom + 20) + "\" font-size=\"12\" text-anchor=\"middle\">" + label + "</text>\n";
  }
  const std::string unit = picture.unit.empty() ? "" : " " + EscapeMarkup(picture.unit);
  const auto valueLabel = [&](double value, double y) {
    return "<text x=\"" + Number(kLeft - 5) + "\" y=\"" + Number(y) +
           "\" font-size=\"12\" text-anchor=\"end\">" + ShortNumber(value) + unit + "</text>\n";
  };
  // The high value is labelled 12 pixels below the band's top and the low value at its bottom
  // edge.
  return text + valueLabel(scale.High(), kTop + 12) + valueLabel(scale.Low(), bottom);
}

std::string Mark(const TracePicture& picture, const TraceScale& scale, const EventMark& mark) {
  const std::string colour = ColourHex(mark.colour);
  const std::string x = Number(scale.X(mark.time));
  // The mark's dot sits on the sample nearest its time, clamped to the first or last sample for
  // marks outside the stretch; with no samples the dot goes to the low edge.
  const double at = std::round((mark.time - picture.start) / picture.period);
  const std::size_t index =
      std::size_t(std::clamp(at, 0.0, double(std::max<std::size_t>(picture.samples.size(), 1) - 1)));
  const double value = picture.samples.empty() ? scale.Low() : picture.samples[index];
  return "<g class=\"mark\"><title>" + EscapeMarkup(mark.tooltip) + "</title><line x1=\"" + x +
         "\" y1=\"" + Number(kTop) + "\" x2=\"" + x + "\" y2=\"" + Number(kTop + kTraceHeight) +
         "\" stroke=\"" + colour + "\" stroke-width=\"2\" stroke-opacity=\"0.5\"/><circle cx=\"" + x +
         "\" cy=\"" + Number(scale.Y(value)) + "\" r=\"" + Number(kDotRadius) + "\" fill=\"" + colour +
         "\"/></g>\n";
}

}  // namespace

std::string TraceSvg(const TracePicture& picture) {
  const TraceScale scale(picture);
  const double duration = double(picture.samples.size()) * picture.period;
  const double width = kLeft + duration * kPixelsPerSecond + kRight;
  const double height = kTop + kTraceHeight + kBottom;
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(width) +
                    "\" height=\"" + Number(height) + "\" viewBox=\"0 0 " + Number(width) + " " +
                    Number(height) + "\" font-family=\"sans-serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  svg += "<text x=\"" + Number(kLeft) + "\" y=\"" + Number(kTop - 15) + "\" font-size=\"14\">" +
         EscapeMarkup(picture.caption) + "</text>\n";
  svg += Axes(picture, scale, width);
  svg += Polyline(picture, scale);
  for (const EventMark& mark : picture.marks) svg += Mark(picture, scale, mark);
  return svg + "</svg>\n";
}

}  // namespace PendrelHost
