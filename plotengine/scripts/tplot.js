// Plotter "timeplot" or "tplot": a curve of y against a regular x, from a data series or a
// formula. Non-finite values break the curve; so does a point whose value in the optional
// joindata series is not a number (a value that does not follow the one before it): each such
// break is marked across the data area by a dotted grey line between the two points, so that it
// shows however many points a pixel holds, and a point joined to neither neighbour is a dot.
(function ($) {
  'use strict';

  var red = function () { return new etch.Colour(255, 0, 0, 255); };
  var kBreakColour = 'rgba(160,160,160,1)';

  function TimePlot(plot, props, markupName) {
    etch.DataPlotter.call(this, plot, props, markupName);
  }
  etch.inherit(TimePlot, etch.DataPlotter);
  TimePlot.prototype.data_roles = ['xdata', 'ydata', 'joindata'];
  TimePlot.prototype.property_table = function () {
    return etch.DataPlotter.prototype.property_table.call(this).concat([
      ['ydata', 'data'],
      ['compression', 'boolean', false],
      ['colour', 'colour', red()],
      ['width', 'number', 1],
      ['xdata', 'interval', new etch.IntervalProvider(1, 1, null)],
      ['affects_autoscale', 'boolean', true],
      ['equation', 'string', ''],
      ['joindata', 'optional_data', null]
    ]);
  };

  // The number of points: as many as both series hold.
  etch.point_count = function (x, y) {
    if (!x || !y) return 0;
    var n = Math.min(x.count(), y.count());
    return isFinite(n) ? n : 0;
  };

  // [min, max] of the finite values of `provider`'s first `count` values.
  etch.value_range = function (provider, count) {
    var min, max;
    for (var i = 0; i < count; ++i) {
      var value = provider.value(i);
      if (!etch.util.is_finite(value)) continue;
      if (min === undefined || value < min) min = value;
      if (max === undefined || value > max) max = value;
    }
    return [min, max];
  };

  TimePlot.prototype.data_range = function (which) {
    var v = this.values;
    if (v.affects_autoscale === false) return null;
    var n = etch.point_count(v.xdata, v.ydata);
    return etch.value_range(which === etch.kXScale ? v.xdata : v.ydata, n);
  };

  // The cursor picks the point nearest in x.
  TimePlot.prototype.cursor_by_column = true;

  // Whether point i is not joined to the one before it.
  TimePlot.prototype.starts_run = function () {
    var joins = this.values.joindata;
    if (!(joins instanceof etch.DataProvider)) return null;
    var held = joins.count();
    return function (i) {
      return i > 0 && i < held && !etch.util.is_finite(joins.value(i));
    };
  };

  // The dotted lines between the points that are not joined, one per pixel column.
  TimePlot.prototype.draw_breaks = function (layer, ctx, n, px) {
    var starts = this.starts_run(), height = layer.rect.height, width = layer.rect.width;
    if (!starts) return;
    var columns = {};
    ctx.save();
    ctx.strokeStyle = kBreakColour;
    ctx.lineWidth = 1;
    layer.set_line_style(ctx, 'dotted', 2);
    ctx.beginPath();
    for (var i = 1; i < n; ++i) {
      if (!starts(i)) continue;
      var at = layer.crisp((px(i - 1) + px(i)) / 2, 1);
      if (!(at >= 0 && at <= width) || columns[at]) continue;
      columns[at] = true;
      ctx.moveTo(at, 0);
      ctx.lineTo(at, height);
    }
    ctx.stroke();
    ctx.restore();
  };

  TimePlot.prototype.draw = function (layer) {
    var v = this.values, ctx = layer.context();
    var sx = this.plot.scales[etch.kXScale].scaling, sy = this.plot.scales[etch.kYScale].scaling;
    var x = v.xdata, y = v.ydata, n = etch.point_count(x, y);
    var px = function (i) { return sx.to_pixel(x.value(i)); };
    var py = function (i) { return sy.to_pixel(y.value(i)); };
    this.draw_breaks(layer, ctx, n, px);
    ctx.strokeStyle = etch.css_colour(v.colour);
    ctx.lineWidth = v.width;
    ctx.lineJoin = 'round';
    ctx.lineCap = 'round';
    ctx.beginPath();
    etch.compress_path(n, px, py, function (x0, y0) { ctx.moveTo(x0, y0); },
                       function (x1, y1) { ctx.lineTo(x1, y1); }, this.starts_run());
    ctx.stroke();
    this.draw_lone_points(ctx, n, px, py);
    return $.Deferred().resolve().promise();
  };

  // Calls `each(x, y)` at each point joined to neither neighbour.
  TimePlot.prototype.each_lone_point = function (n, px, py, each) {
    var starts = this.starts_run();
    if (!starts) return;
    var opens = function (i) {
      return i === 0 || i === n || starts(i) || !etch.util.is_finite(py(i - 1)) ||
             !etch.util.is_finite(py(i));
    };
    for (var i = 0; i < n; ++i) {
      var x = px(i), y = py(i);
      if (etch.util.is_finite(x) && etch.util.is_finite(y) && opens(i) && opens(i + 1)) each(x, y);
    }
  };

  // Each point joined to neither neighbour as a square dot, which a curve's round cap alone
  // leaves too small to see.
  TimePlot.prototype.draw_lone_points = function (ctx, n, px, py) {
    var half = 1 + this.values.width / 2;
    ctx.fillStyle = ctx.strokeStyle;
    this.each_lone_point(n, px, py, function (x, y) {
      ctx.fillRect(x - half, y - half, 2 * half, 2 * half);
    });
  };

  // The curve's strokes and dots, as draw lays them.
  TimePlot.prototype.occupy = function (room) {
    var v = this.values, x = v.xdata, y = v.ydata, reach = v.width / 2 + 1, last = null;
    var sx = this.plot.scales[etch.kXScale].scaling, sy = this.plot.scales[etch.kYScale].scaling;
    var n = etch.point_count(x, y);
    var px = function (i) { return sx.to_pixel(x.value(i)); };
    var py = function (i) { return sy.to_pixel(y.value(i)); };
    etch.compress_path(n, px, py, function (px0, py0) { last = [px0, py0]; },
                       function (px1, py1) {
                         if (last) room.mark_line(last[0], last[1], px1, py1, reach);
                         last = [px1, py1];
                       }, this.starts_run());
    var half = reach + 1;
    this.each_lone_point(n, px, py, function (x0, y0) {
      room.mark_box(x0 - half, y0 - half, x0 + half, y0 + half);
    });
  };

  etch.register_plotter(['timeplot', 'tplot'], TimePlot);
})(jQuery);
