// The places of a plotter's value labels in one drawing: each label takes the first of the
// places offered for it that keeps two spaces' width clear of every label placed before and
// crosses none of the lines the plotter asks it to avoid, and that lies either within the data
// area clear of the data, or wholly in the plot's margin above or right of the data area, where
// no data is drawn (the margin's part over the scales is theirs). No value ever stands on a mark
// or a curve, however dense the data: a plotter offers places beside what a value names first,
// then places in the margin on the line of it; a label that has no place is left out. A placer
// lives for one drawing of one plotter on one layer and writes in the font and colour it is
// given.
(function ($) {
  'use strict';

  // Labels of a plotter drawn on `layer` (whose context has its origin at the data area's top
  // left corner). `clear` gives the data's room (an etch.DataRoom in the layer's pixels), boxes
  // to keep off (`avoid`), and the labels' `font` and `colour`.
  function LabelPlacer(layer, clear) {
    var plot = layer.plot, rect = layer.rect;
    this.layer = layer;
    this.ctx = layer.context();
    this.room = clear.room || null;
    // What is drawn of them: within the data area.
    this.avoid = $.map(clear.avoid || [], function (b) {
      var kept = {left: Math.max(0, b.left), top: Math.max(0, b.top),
                  right: Math.min(rect.width, b.right), bottom: Math.min(rect.height, b.bottom)};
      return kept.left < kept.right && kept.top < kept.bottom ? [kept] : [];
    });
    this.font = clear.font;
    this.colour = clear.colour;
    this.areaWidth = rect.width;
    this.areaHeight = rect.height;
    // The margin, in the layer's pixels: above the data area from its left edge to the plot's
    // right one, and right of it (past its shadow) down to its bottom edge.
    var right = plot.container.width() - rect.left;
    this.margins = [
      {left: 0, top: -rect.top, right: right, bottom: 0},
      {left: rect.width + (plot.values.shadow ? 3 : 0), top: -rect.top, right: right,
       bottom: rect.height}
    ];
    this.placed = [];
    var ctx = this.ctx;
    ctx.save();
    ctx.font = this.font;
    // Measured from the alphabetic baseline, which every surface measures alike.
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    var m = ctx.measureText('0');
    this.ascent = m.fontBoundingBoxAscent || m.actualBoundingBoxAscent || 10;
    this.descent = m.fontBoundingBoxDescent || m.actualBoundingBoxDescent || 3;
    this.gap = LabelPlacer.gap(ctx);
    this.widths = {};
    ctx.restore();
  }

  // The room kept between two labels in the font of `ctx`: two numbers a space apart may read as
  // one ("1 800"), two spaces keep them apart.
  LabelPlacer.gap = function (ctx) {
    return Math.max(4, 2 * ctx.measureText(' ').width);
  };

  // Where the margin right of the data area ends, in the layer's pixels.
  LabelPlacer.prototype.margin_right = function () {
    return this.margins[1].right;
  };

  // The height of a label's line.
  LabelPlacer.prototype.line = function () {
    return this.ascent + this.descent;
  };

  LabelPlacer.prototype.width = function (text) {
    if (!Object.prototype.hasOwnProperty.call(this.widths, text)) {
      var ctx = this.ctx;
      ctx.save();
      ctx.font = this.font;
      this.widths[text] = ctx.measureText(text).width;
      ctx.restore();
    }
    return this.widths[text];
  };

  function apart(a, b, gap) {
    return a.right + gap <= b.left || b.right + gap <= a.left || a.bottom <= b.top ||
           b.bottom <= a.top;
  }

  function within(box, r) {
    return box.left >= r.left && box.top >= r.top && box.right <= r.right && box.bottom <= r.bottom;
  }

  // The box of `text` with its line's top left corner at `place`.
  LabelPlacer.prototype.box = function (text, place) {
    return {left: place[0], top: place[1], right: place[0] + this.width(text),
            bottom: place[1] + this.line()};
  };

  // Where a label's box may stand: 'data' within the data area clear of the data, 'margin'
  // wholly in the margin; or null. Either way clear of the labels placed and of the boxes to
  // avoid.
  LabelPlacer.prototype.fits = function (box) {
    var gap = this.gap;
    if (!this.placed.every(function (other) { return apart(box, other, gap); })) return null;
    if (!this.avoid.every(function (other) { return apart(box, other, 0); })) return null;
    if (within(box, {left: 0, top: 0, right: this.areaWidth, bottom: this.areaHeight})) {
      // A pixel of white between a value and the data, so that the two do not touch.
      var kept = {left: box.left - 1, top: box.top - 1, right: box.right + 1, bottom: box.bottom + 1};
      return !this.room || this.room.is_free(kept) ? 'data' : null;
    }
    return this.margins.some(function (m) { return within(box, m); }) ? 'margin' : null;
  };

  // Writes `text` at the first of `places` (each the top left corner of its line's box) where
  // it fits; gives that place, or null when the label is left out.
  LabelPlacer.prototype.write = function (text, places) {
    for (var i = 0; i < places.length; ++i) {
      var box = this.box(text, places[i]), where = this.fits(box);
      if (!where) continue;
      this.draw(text, box, where === 'margin');
      return places[i];
    }
    return null;
  };

  LabelPlacer.prototype.draw = function (text, box, inMargin) {
    this.placed.push(box);
    var ctx = inMargin ? this.layer.outer_context() : this.ctx;
    ctx.save();
    // The margin's context has its origin at the plot's top left corner.
    if (inMargin) ctx.translate(this.layer.rect.left, this.layer.rect.top);
    ctx.font = this.font;
    ctx.fillStyle = this.colour;
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    ctx.fillText(text, box.left, box.top + this.ascent);
    ctx.restore();
  };

  // Positions along one axis from `from` to `to`, `step` pixels apart and both ends included,
  // in order from `from`; only those from `lowest` to `highest` (the area's room for a label).
  etch.places_along = function (from, to, step, lowest, highest) {
    var direction = to >= from ? 1 : -1, places = [];
    var clamp = function (at) { return Math.min(highest, Math.max(lowest, at)); };
    var first = clamp(from), last = clamp(to);
    // A run wholly outside the room has no place in it.
    if ((first - from) * direction < 0 || (to - last) * direction < 0 || lowest > highest) {
      return places;
    }
    for (var at = first; (last - at) * direction > 0; at += direction * step) places.push(at);
    places.push(last);
    return places;
  };

  etch.LabelPlacer = LabelPlacer;
})(jQuery);
