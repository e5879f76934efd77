// Where a plot's data is drawn in its data area, one cell per pixel: the marks of its points and
// the strokes of its curves. Labels written over the data ask it for a place where no data lies,
// so that a value never stands under a mark or a curve. The plot makes it on the first ask after
// each layout, from every plotter that says what it draws (occupy), and drops it at the next.
(function ($) {
  'use strict';

  function DataRoom(width, height) {
    this.width = Math.max(0, Math.ceil(width));
    this.height = Math.max(0, Math.ceil(height));
    this.cells = new Uint8Array(this.width * this.height);
  }

  // Marks the cells a box covers (pixels, right and bottom excluded, clamped to the area).
  DataRoom.prototype.mark_box = function (left, top, right, bottom) {
    var x0 = Math.max(0, Math.floor(left)), x1 = Math.min(this.width, Math.ceil(right));
    var y0 = Math.max(0, Math.floor(top)), y1 = Math.min(this.height, Math.ceil(bottom));
    for (var y = y0; y < y1; ++y) {
      var row = y * this.width;
      for (var x = x0; x < x1; ++x) this.cells[row + x] = 1;
    }
  };

  // The part of the segment from (x0, y0) to (x1, y1) within `margin` pixels of the area, or
  // null: a point far beyond the scale's ends costs no more than one across the area.
  DataRoom.prototype.clip = function (x0, y0, x1, y1, margin) {
    var t0 = 0, t1 = 1, dx = x1 - x0, dy = y1 - y0;
    var sides = [[-dx, x0 + margin], [dx, this.width + margin - x0],
                 [-dy, y0 + margin], [dy, this.height + margin - y0]];
    for (var i = 0; i < sides.length; ++i) {
      var p = sides[i][0], q = sides[i][1];
      if (p === 0) {
        if (q < 0) return null;
        continue;
      }
      var t = q / p;
      if (p < 0) {
        t0 = Math.max(t0, t);
      } else {
        t1 = Math.min(t1, t);
      }
      if (t0 > t1) return null;
    }
    return [x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy];
  };

  // Marks a straight stroke from (x0, y0) to (x1, y1) that reaches `reach` pixels each side.
  DataRoom.prototype.mark_line = function (x0, y0, x1, y1, reach) {
    if (![x0, y0, x1, y1].every(etch.util.is_finite)) return;
    var part = this.clip(x0, y0, x1, y1, reach + 1);
    if (!part) return;
    x0 = part[0];
    y0 = part[1];
    x1 = part[2];
    y1 = part[3];
    var steps = Math.max(1, Math.ceil(Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0))));
    for (var i = 0; i <= steps; ++i) {
      var x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
      this.mark_box(x - reach, y - reach, x + reach, y + reach);
    }
  };

  // Whether no data lies in the box {left, top, right, bottom}; the area outside the data area
  // holds none.
  DataRoom.prototype.is_free = function (box) {
    var x0 = Math.max(0, Math.floor(box.left)), x1 = Math.min(this.width, Math.ceil(box.right));
    var y0 = Math.max(0, Math.floor(box.top)), y1 = Math.min(this.height, Math.ceil(box.bottom));
    for (var y = y0; y < y1; ++y) {
      var row = y * this.width;
      for (var x = x0; x < x1; ++x) {
        if (this.cells[row + x]) return false;
      }
    }
    return true;
  };

  etch.DataRoom = DataRoom;

  // The room of the data area as last laid out.
  etch.fn.data_room = function () {
    if (this.room) return this.room;
    var rect = this.data_rect(), room = new DataRoom(rect.width, rect.height);
    for (var i = 0; i < this.plotters.length; ++i) {
      if (this.plotters[i].occupy) this.plotters[i].occupy(room);
    }
    this.room = room;
    return room;
  };
})(jQuery);
