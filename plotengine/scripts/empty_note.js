// The plot's emptytext, written in the middle of its data area while none of its data plotters
// has a point to draw, so that an empty plot says why it is empty instead of showing bare axes.
// Made by the plot's setup when the plot has such a text; it lives until the next setup.
(function ($) {
  'use strict';

  var kInk = 'rgba(80,80,80,1)';

  function EmptyNote(plot) {
    etch.BasePlotter.call(this, plot, {}, 'emptytext');
  }
  etch.inherit(EmptyNote, etch.BasePlotter);
  EmptyNote.prototype.z_order = etch.kAnnotations;

  // Whether no data plotter of the plot has a finite value to draw.
  EmptyNote.prototype.nothing_drawn = function () {
    return this.plot.plotters.every(function (plotter) {
      if (!(plotter instanceof etch.DataPlotter)) return true;
      var range = plotter.data_range(etch.kYScale);
      return !range || !etch.util.is_finite(range[0]) || !etch.util.is_finite(range[1]);
    });
  };

  // The words of `text` in lines no wider than `width`, a word that is wider alone on its line.
  function wrap(ctx, text, width) {
    var words = String(text).split(/\s+/), lines = [], line = '';
    for (var i = 0; i < words.length; ++i) {
      if (!words[i]) continue;
      var longer = line ? line + ' ' + words[i] : words[i];
      if (line && ctx.measureText(longer).width > width) {
        lines.push(line);
        line = words[i];
      } else {
        line = longer;
      }
    }
    if (line) lines.push(line);
    return lines;
  }

  // The note's lines and where each is written (its baseline's centre) in a data area of
  // `width` by `height`, and the box they take; null when the plot says nothing.
  EmptyNote.prototype.layout = function (ctx, width, height) {
    var text = this.plot.values.emptytext, v = this.plot.values;
    if (!text || !this.nothing_drawn()) return null;
    ctx.save();
    ctx.font = v.labelsize + 'pt ' + v.fontfamily;
    var m = ctx.measureText('0');
    var ascent = m.fontBoundingBoxAscent || m.actualBoundingBoxAscent || 12;
    var descent = m.fontBoundingBoxDescent || m.actualBoundingBoxDescent || 4;
    var lineHeight = ascent + descent, lines = wrap(ctx, text, width - 8), widest = 0;
    for (var i = 0; i < lines.length; ++i) widest = Math.max(widest, ctx.measureText(lines[i]).width);
    ctx.restore();
    var top = (height - lines.length * lineHeight) / 2;
    return {lines: lines, x: width / 2, baselines: $.map(lines, function (line, k) {
              return top + k * lineHeight + ascent;
            }),
            box: {left: (width - widest) / 2, top: top, right: (width + widest) / 2,
                  bottom: top + lines.length * lineHeight}};
  };

  EmptyNote.prototype.draw = function (layer) {
    var ctx = layer.context(), note = this.layout(ctx, layer.rect.width, layer.rect.height);
    if (!note) return $.Deferred().resolve().promise();
    var v = this.plot.values;
    ctx.save();
    ctx.font = v.labelsize + 'pt ' + v.fontfamily;
    ctx.fillStyle = kInk;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'alphabetic';
    for (var i = 0; i < note.lines.length; ++i) ctx.fillText(note.lines[i], note.x, note.baselines[i]);
    ctx.restore();
    return $.Deferred().resolve().promise();
  };

  // The note's box, which value labels keep off as they keep off the data.
  EmptyNote.prototype.occupy = function (room) {
    var note = this.layout(this.plot.base_layer.context(), room.width, room.height);
    if (note) room.mark_box(note.box.left, note.box.top, note.box.right, note.box.bottom);
  };

  etch.EmptyNote = EmptyNote;
})(jQuery);
