// Plotter "box": made for a data plotter whose markup has a box entry. A rectangle over an x and
// a y range of the data, drawn in its colour with its edge values when showvalues is set. When
// draggable, a press near an edge (or a corner) drags that edge and a press inside moves the
// whole box; at the release the native side hears BoxResized(id, [x min, x max, y min, y max]),
// each min at most its max. Its plotcolours colour the owner's points by where they lie: inside
// the box, outside in y only, outside in both, outside in x only.
(function ($) {
  'use strict';

  // How near, in pixels, a press must be to an edge to take it.
  var kEdgeSlop = 4;

  function Box(plot, props, markupName) {
    etch.BasePlotter.call(this, plot, props, markupName);
    this.owner = props.owner;
    if (this.owner) this.owner.box_overlay = this;
    this.edges = null;
  }
  etch.inherit(Box, etch.BasePlotter);
  Box.prototype.z_order = etch.kAnnotations;
  Box.prototype.property_table = function () {
    return [
      ['id', 'string', ''],
      ['colour', 'colour', new etch.Colour(255, 0, 0, 255)],
      ['range_x', 'range'],
      ['range_y', 'range'],
      ['plotcolours', 'array', []],
      ['showvalues', 'boolean', false],
      // The edges' values as their owner writes them elsewhere: x min, x max, y min, y max.
      ['valuetexts', 'array', []],
      ['draggable', 'boolean', true]
    ];
  };

  Box.prototype.check_props = function () {
    etch.BasePlotter.prototype.check_props.call(this);
    var v = this.values;
    this.edges = v.range_x && v.range_y
                     ? {x0: v.range_x.min, x1: v.range_x.max, y0: v.range_y.min, y1: v.range_y.max}
                     : null;
  };

  // [x min, x max, y min, y max], each pair in order.
  Box.prototype.extent = function () {
    var e = this.edges;
    return [Math.min(e.x0, e.x1), Math.max(e.x0, e.x1), Math.min(e.y0, e.y1), Math.max(e.y0, e.y1)];
  };

  // Whether the box colours its owner's points.
  Box.prototype.colours_points = function () {
    var colours = this.values.plotcolours;
    return !!this.edges && $.isArray(colours) && colours.length >= 4;
  };

  // Whether the box has been moved from where its markup put it (a drag not yet taken up).
  Box.prototype.moved = function () {
    var v = this.values, e = this.extent();
    if (!v.range_x || !v.range_y) return false;
    var given = [Math.min(v.range_x.min, v.range_x.max), Math.max(v.range_x.min, v.range_x.max),
                 Math.min(v.range_y.min, v.range_y.max), Math.max(v.range_y.min, v.range_y.max)];
    return e.some(function (value, i) { return value !== given[i]; });
  };

  // The index in plotcolours of a point at (x, y): 0 inside, 1 outside in y only, 2 outside in
  // both, 3 outside in x only.
  Box.prototype.point_class = function (x, y) {
    var e = this.extent();
    var outX = !(x >= e[0] && x <= e[1]), outY = !(y >= e[2] && y <= e[3]);
    return outX ? (outY ? 2 : 3) : (outY ? 1 : 0);
  };

  // The texts of the edges' values as the markup puts the box, in the order of extent(): the
  // texts the markup gives (each with its value, whichever way round the markup's pairs are),
  // else the values to the plot's digits.
  Box.prototype.markup_texts = function () {
    var v = this.values, texts = v.valuetexts, digits = this.plot.values.scalesigfigs;
    var x = [v.range_x.min, v.range_x.max], y = [v.range_y.min, v.range_y.max];
    if ($.isArray(texts) && texts.length === 4) {
      x = [texts[0], texts[1]];
      y = [texts[2], texts[3]];
    } else {
      var text = function (value) { return etch.util.number_text(value, digits); };
      x = $.map(x, text);
      y = $.map(y, text);
    }
    if (v.range_x.min > v.range_x.max) x.reverse();
    if (v.range_y.min > v.range_y.max) y.reverse();
    return x.concat(y);
  };

  // The texts of the edges' values as the box stands, in the order of extent(): once moved, the
  // values to the plot's digits.
  Box.prototype.value_texts = function () {
    if (!this.moved()) return this.markup_texts();
    var digits = this.plot.values.scalesigfigs;
    return $.map(this.extent(), function (value) { return etch.util.number_text(value, digits); });
  };

  // The room right of the data area that the values of the box's levels take there: the widest
  // of them as the markup gives them, past the gap a value keeps from the area, so that one is
  // never left out for want of room in the plot's margin. A drag keeps the room as it is.
  Box.prototype.right_margin = function () {
    if (!this.edges || !this.values.showvalues) return 0;
    var plotValues = this.plot.values, texts = this.markup_texts();
    var font = plotValues.canvas_fontsize + 'pt ' + plotValues.fontfamily;
    var key = font + '|' + texts[2] + '|' + texts[3];
    if (this.margin_key !== key) {
      var ctx = etch.util.measuring_context();
      ctx.font = font;
      var gap = etch.LabelPlacer.gap(ctx);
      var widest = Math.max(ctx.measureText(texts[2]).width, ctx.measureText(texts[3]).width);
      this.margin_key = key;
      this.margin = Math.ceil(gap + widest) + 1;
    }
    return this.margin;
  };

  // The box in layer pixels.
  Box.prototype.pixels = function () {
    var sx = this.plot.scales[etch.kXScale].scaling, sy = this.plot.scales[etch.kYScale].scaling;
    var e = this.extent();
    var xa = sx.to_pixel(e[0]), xb = sx.to_pixel(e[1]), ya = sy.to_pixel(e[2]), yb = sy.to_pixel(e[3]);
    return {left: Math.min(xa, xb), right: Math.max(xa, xb), top: Math.min(ya, yb), bottom: Math.max(ya, yb)};
  };

  Box.prototype.draw = function (layer) {
    if (!this.edges) return $.Deferred().resolve().promise();
    var v = this.values, p = this.pixels(), ctx = layer.context();
    ctx.save();
    ctx.strokeStyle = etch.css_colour(v.colour);
    ctx.lineWidth = 1;
    var left = layer.crisp(p.left, 1), right = layer.crisp(p.right, 1);
    var top = layer.crisp(p.top, 1), bottom = layer.crisp(p.bottom, 1);
    ctx.strokeRect(left, top, right - left, bottom - top);
    ctx.restore();
    if (v.showvalues) this.draw_values(layer, p);
    return $.Deferred().resolve().promise();
  };

  // Each edge's value at an end of its edge, on the edge's line: a side's value centred under
  // its lower end or over its upper end, a level's (the top's or the bottom's) centred on it
  // right of its right end or left of its left one; the first such place clear of the data and
  // of the values written before it. Where neither end has room, the value goes into the margin
  // on its edge's line: a side's above the data area (a second row when the first is taken), a
  // level's right of it (or, when taken, just outside the box's level there, or just inside).
  // Where the margin has no room either (its values taken, or one wider than it), the value
  // stands just beside its edge's line, outside the box first: a level's past either end, then
  // along the edge; a side's along it. A value whose edge lies beyond the data area, or that
  // has no room at all, is left out.
  Box.prototype.draw_values = function (layer, p) {
    var texts = this.value_texts(), plotValues = this.plot.values;
    // No value stands across an edge of the box: a narrow box's value beside one edge would
    // run through the other.
    var edges = [{left: p.left - 1, top: p.top, right: p.left + 1, bottom: p.bottom},
                 {left: p.right - 1, top: p.top, right: p.right + 1, bottom: p.bottom},
                 {left: p.left, top: p.top - 1, right: p.right, bottom: p.top + 1},
                 {left: p.left, top: p.bottom - 1, right: p.right, bottom: p.bottom + 1}];
    var placer = new etch.LabelPlacer(layer, {
      room: this.plot.data_room(), avoid: edges, colour: etch.css_colour(this.values.colour),
      font: plotValues.canvas_fontsize + 'pt ' + plotValues.fontfamily});
    var line = placer.line(), pad = 2, area = layer.rect, gap = placer.gap;
    var step = Math.max(2, Math.round(line / 2));
    // An edge within a pixel of the area is shown at its edge.
    var shown = function (at, size) { return at >= -1 && at <= size + 1; };
    // A side at x, `outward` -1 left of the box, +1 right of it: under its lower end, over its
    // upper one, then the margin's two rows, then beside it from its top down.
    var side = function (label, x, outward) {
      if (!shown(x, area.width)) return;
      var wide = placer.width(label), left = x - wide / 2;
      // Near the area's left edge, the margin's value stands as far left as the margin goes.
      var inMargin = Math.max(0, left);
      var places = [[left, p.bottom + pad], [left, p.top - pad - line],
                    [inMargin, -pad - line], [inMargin, -2 * pad - 2 * line]];
      var beside = [x + pad, x - pad - wide];
      if (outward < 0) beside.reverse();
      $.each(etch.places_along(p.top + pad, p.bottom - pad - line, step, 0, area.height - line),
             function (i, top) {
               $.each(beside, function (j, at) { places.push([at, top]); });
             });
      placer.write(label, places);
    };
    // A level at y, `outward` -1 above the box, +1 below it: centred on it right of its right
    // end, left of its left one, then the margin, on the level or just outside the box's side
    // of it or just inside, near the data area or at the margin's far side; then just outside
    // or inside it, right of its right end, left of its left one, and along it from the right.
    var level = function (label, y, outward) {
      if (!shown(y, area.height)) return;
      var wide = placer.width(label), top = y - line / 2;
      // Near the area's bottom, the margin's value stands as low as the margin goes.
      var lowest = area.height - line, places = [[p.right + pad, top], [p.left - pad - wide, top]];
      var margin = [area.width + gap, placer.margin_right() - wide];
      var outside = outward < 0 ? y - line : y, inside = outward < 0 ? y : y - line;
      $.each([top, outside, inside], function (i, at) {
        $.each(margin, function (j, left) { places.push([left, Math.min(at, lowest)]); });
      });
      var along = outward < 0 ? [y - pad - line, y + pad] : [y + pad, y - pad - line];
      var lefts = [p.right + pad, p.left - pad - wide].concat(
          etch.places_along(p.right - pad - wide, p.left + pad, step, 0, area.width - wide));
      $.each(lefts, function (i, left) {
        $.each(along, function (j, at) { places.push([left, at]); });
      });
      placer.write(label, places);
    };
    side(texts[0], p.left, -1);
    side(texts[1], p.right, 1);
    level(texts[3], p.top, -1);
    level(texts[2], p.bottom, 1);
  };

  // The edges a press at `pos` takes: their names, or 'all' inside, or null.
  Box.prototype.edges_at = function (pos) {
    var p = this.pixels(), e = this.edges, sx = this.plot.scales[etch.kXScale].scaling;
    var sy = this.plot.scales[etch.kYScale].scaling;
    if (pos.x < p.left - kEdgeSlop || pos.x > p.right + kEdgeSlop ||
        pos.y < p.top - kEdgeSlop || pos.y > p.bottom + kEdgeSlop) {
      return null;
    }
    var taken = [];
    // Of two edges equally near (a box of no width), the one that moves the way the box grows.
    var dx0 = Math.abs(sx.to_pixel(e.x0) - pos.x), dx1 = Math.abs(sx.to_pixel(e.x1) - pos.x);
    if (Math.min(dx0, dx1) <= kEdgeSlop) taken.push(dx1 <= dx0 ? 'x1' : 'x0');
    var dy0 = Math.abs(sy.to_pixel(e.y0) - pos.y), dy1 = Math.abs(sy.to_pixel(e.y1) - pos.y);
    if (Math.min(dy0, dy1) <= kEdgeSlop) taken.push(dy1 <= dy0 ? 'y1' : 'y0');
    return taken.length ? taken : 'all';
  };

  Box.prototype.grab = function (pos) {
    if (!this.edges || this.values.draggable !== true || !pos.inside) return null;
    var taken = this.edges_at(pos);
    if (!taken) return null;
    var self = this, start = $.extend({}, this.edges);
    var sx = this.plot.scales[etch.kXScale].scaling, sy = this.plot.scales[etch.kYScale].scaling;
    var names = taken === 'all' ? ['x0', 'x1', 'y0', 'y1'] : taken;
    return etch.drag_gesture(pos, function (at) {
      var dx = sx.to_value(at.x) - sx.to_value(pos.x), dy = sy.to_value(at.y) - sy.to_value(pos.y);
      for (var i = 0; i < names.length; ++i) {
        var name = names[i];
        self.edges[name] = start[name] + (name.charAt(0) === 'x' ? dx : dy);
      }
      // The owner's points change colour as the box moves over them.
      self.plot.paint();
    }, function () { self.report(); });
  };

  Box.prototype.cursor_at = function (pos) {
    if (!this.edges || this.values.draggable !== true || !pos.inside) return null;
    var taken = this.edges_at(pos);
    if (!taken) return null;
    if (taken === 'all') return 'move';
    if (taken.length === 2) return 'move';
    return taken[0].charAt(0) === 'x' ? 'ew-resize' : 'ns-resize';
  };

  Box.prototype.report = function () {
    var e = this.extent();
    this.edges = {x0: e[0], x1: e[1], y0: e[2], y1: e[3]};
    try {
      window.etch_proxy.BoxResized(this.values.id, e);
    } catch (e2) {
      // The box stays where it was put even when the native side cannot take note of it.
    }
  };

  etch.register_plotter(['box'], Box);
})(jQuery);
