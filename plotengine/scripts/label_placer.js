// The places of a plotter's value labels in one drawing: each label takes the first of the
// places offered for it that lies within the area, keeps two spaces' width clear of every label
// placed before it, crosses none of the lines the plotter asks it to avoid, and lies clear of
// the data. Where no offered place is clear of the data, the first that is clear of the rest
// takes it over an opaque backing, so that the value is still read and no mark or curve runs
// through it; a label that has neither is left out. So no two values run into one another and none
// stands under the data, however little room the plot gives them. A placer lives for one
// drawing of one plotter and writes with the context's current font and fill.
(function ($) {
  'use strict';

  // Labels over `ctx` within `bounds` (an etch.Rect in the context's pixels). `clear` may give
  // the data's room (an etch.DataRoom in the same pixels), boxes to keep off (`avoid`) and the
  // backing's colour (`backing`, the plot's background).
  function LabelPlacer(ctx, bounds, clear) {
    this.ctx = ctx;
    this.bounds = bounds;
    this.room = clear && clear.room ? clear.room : null;
    this.avoid = clear && clear.avoid ? clear.avoid : [];
    this.backing = clear && clear.backing ? clear.backing : 'white';
    this.placed = [];
    // Measured from the alphabetic baseline, which every surface measures alike.
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    var m = ctx.measureText('0');
    this.ascent = m.fontBoundingBoxAscent || m.actualBoundingBoxAscent || 10;
    this.descent = m.fontBoundingBoxDescent || m.actualBoundingBoxDescent || 3;
    // Two numbers a space apart may read as one ("1 800"): two spaces keep them apart.
    this.gap = Math.max(4, 2 * ctx.measureText(' ').width);
  }

  // The height of a label's line.
  LabelPlacer.prototype.line = function () {
    return this.ascent + this.descent;
  };

  LabelPlacer.prototype.width = function (text) {
    return this.ctx.measureText(text).width;
  };

  function apart(a, b, gap) {
    return a.right + gap <= b.left || b.right + gap <= a.left || a.bottom <= b.top ||
           b.bottom <= a.top;
  }

  // The box of `text` with its line's top left corner at `place`.
  LabelPlacer.prototype.box = function (text, place) {
    return {left: place[0], top: place[1], right: place[0] + this.width(text),
            bottom: place[1] + this.line()};
  };

  // Whether a label's box may stand there: within the area, clear of the labels placed and of
  // the boxes to avoid; with `overData` false, clear of the data as well.
  LabelPlacer.prototype.fits = function (box, overData) {
    var r = this.bounds, gap = this.gap;
    if (box.left < r.left || box.top < r.top || box.right > r.right() || box.bottom > r.bottom()) {
      return false;
    }
    if (!this.placed.every(function (other) { return apart(box, other, gap); })) return false;
    if (!this.avoid.every(function (other) { return apart(box, other, 0); })) return false;
    // A pixel of white between a value and the data, so that the two do not touch.
    var kept = {left: box.left - 1, top: box.top - 1, right: box.right + 1, bottom: box.bottom + 1};
    return overData || !this.room || this.room.is_free(kept);
  };

  // Writes `text` at the first of `places` (each the top left corner of its line's box) clear
  // of the data, else at the first clear of the labels, over a backing; gives that place, or
  // null when the label is left out.
  LabelPlacer.prototype.write = function (text, places) {
    for (var pass = 0; pass < 2; ++pass) {
      for (var i = 0; i < places.length; ++i) {
        var box = this.box(text, places[i]);
        if (!this.fits(box, pass === 1)) continue;
        this.draw(text, box, pass === 1);
        return places[i];
      }
    }
    return null;
  };

  LabelPlacer.prototype.draw = function (text, box, backed) {
    var ctx = this.ctx;
    this.placed.push(box);
    if (backed) {
      var ink = ctx.fillStyle;
      ctx.fillStyle = this.backing;
      ctx.fillRect(box.left - 1, box.top, box.right - box.left + 2, box.bottom - box.top);
      ctx.fillStyle = ink;
    }
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    ctx.fillText(text, box.left, box.top + this.ascent);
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
