// The places of a plotter's value labels in one drawing: each label takes the first of the
// places offered for it that lies within the area and keeps a space's width clear of every
// label placed before it, and is left out when none does, so that no two values run into one
// another however little room the plot gives them. A placer lives for one drawing of one
// plotter and writes with the context's current font and fill.
(function ($) {
  'use strict';

  // Labels over `ctx` within `bounds` (an etch.Rect in the context's pixels).
  function LabelPlacer(ctx, bounds) {
    this.ctx = ctx;
    this.bounds = bounds;
    this.placed = [];
    // Measured from the alphabetic baseline, which every surface measures alike.
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    var m = ctx.measureText('0');
    this.ascent = m.fontBoundingBoxAscent || m.actualBoundingBoxAscent || 10;
    this.descent = m.fontBoundingBoxDescent || m.actualBoundingBoxDescent || 3;
    // Two numbers closer than a space read as one.
    this.gap = Math.max(2, ctx.measureText(' ').width);
  }

  // The height of a label's line.
  LabelPlacer.prototype.line = function () {
    return this.ascent + this.descent;
  };

  LabelPlacer.prototype.width = function (text) {
    return this.ctx.measureText(text).width;
  };

  function clear(a, b, gap) {
    return a.right + gap <= b.left || b.right + gap <= a.left || a.bottom <= b.top ||
           b.bottom <= a.top;
  }

  // Writes each [text, [left, top]] of `labels` (the top left corner of its line's box) when
  // all of them lie within the area and keep clear of every label and of one another; else
  // writes none. Whether they were written.
  LabelPlacer.prototype.write_together = function (labels) {
    var r = this.bounds, gap = this.gap, boxes = [];
    for (var i = 0; i < labels.length; ++i) {
      var place = labels[i][1];
      var box = {left: place[0], top: place[1], right: place[0] + this.width(labels[i][0]),
                 bottom: place[1] + this.line()};
      var inside = box.left >= r.left && box.top >= r.top && box.right <= r.right() &&
                   box.bottom <= r.bottom();
      var taken = this.placed.concat(boxes);
      var free = taken.every(function (other) { return clear(box, other, gap); });
      if (!inside || !free) return false;
      boxes.push(box);
    }
    this.placed = this.placed.concat(boxes);
    this.ctx.textBaseline = 'alphabetic';
    this.ctx.textAlign = 'left';
    for (var j = 0; j < labels.length; ++j) {
      this.ctx.fillText(labels[j][0], boxes[j].left, boxes[j].top + this.ascent);
    }
    return true;
  };

  // Writes `text` at the first of `places` that fits, and gives that place; null when the
  // label is left out.
  LabelPlacer.prototype.write = function (text, places) {
    for (var i = 0; i < places.length; ++i) {
      if (this.write_together([[text, places[i]]])) return places[i];
    }
    return null;
  };

  etch.LabelPlacer = LabelPlacer;
})(jQuery);
