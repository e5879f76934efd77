// The drawing libraries' functions that the platform libraries call, each forwarding to the
// library's own, bound the first time it is called (deferred_library.h). Every platform library
// that draws links its own hidden copy: the rest of that library calls them instead of linking
// the drawing libraries, and nothing outside it sees them, so Cairo's and Pango's own calls among
// themselves are untouched.
#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include "platform/win32/deferred_library.h"

// Pango's Cairo binding depends on Pango, Cairo, GObject and GLib, so every function is found
// through this one library.
#define RHYTH_FORWARD(name, ...) RHYTH_FORWARD_TO("libpangocairo-1.0.so.0", name, __VA_ARGS__)

#pragma GCC visibility push(hidden)
extern "C" {

// Each forwarder's body declares its own static, so every function is looked up on its own first
// call, once even when threads race to make it; if the lookup throws, the static stays
// uninitialised and the next call tries again. Angles are in radians and the arc runs with
// increasing angle, so from 0 to 3.14159 it passes through the point below the centre in cairo's
// y-down space.
void cairo_arc(cairo_t* cr, double xc, double yc, double radius, double angle1, double angle2) {
  RHYTH_FORWARD(cairo_arc, cr, xc, yc, radius, angle1, angle2);
}
// Clipping intersects with the current clip and consumes the path; only cairo_reset_clip, or a
// cairo_restore to a state saved earlier, lets the clip grow again.
void cairo_clip(cairo_t* cr) { RHYTH_FORWARD(cairo_clip, cr); }
void cairo_close_path(cairo_t* cr) { RHYTH_FORWARD(cairo_close_path, cr); }
// The context holds its own reference to the target, so the caller may destroy its surface
// reference while the context lives; cairo_get_target returns that surface without adding a
// reference.
cairo_t* cairo_create(cairo_surface_t* target) { RHYTH_FORWARD(cairo_create, target); }
void cairo_destroy(cairo_t* cr) { RHYTH_FORWARD(cairo_destroy, cr); }
void cairo_fill(cairo_t* cr) { RHYTH_FORWARD(cairo_fill, cr); }
// A new options object has every setting at its default; each setter below changes one, and
// cairo_font_options_equal compares all of them, so options read from a surface can be checked
// against those last given to a Pango context.
cairo_font_options_t* cairo_font_options_create() { RHYTH_FORWARD(cairo_font_options_create); }
void cairo_font_options_destroy(cairo_font_options_t* options) {
  RHYTH_FORWARD(cairo_font_options_destroy, options);
}
cairo_bool_t cairo_font_options_equal(const cairo_font_options_t* options,
                                      const cairo_font_options_t* other) {
  RHYTH_FORWARD(cairo_font_options_equal, options, other);
}
void cairo_font_options_set_antialias(cairo_font_options_t* options, cairo_antialias_t antialias) {
  RHYTH_FORWARD(cairo_font_options_set_antialias, options, antialias);
}
void cairo_font_options_set_hint_metrics(cairo_font_options_t* options,
                                         cairo_hint_metrics_t hint_metrics) {
  RHYTH_FORWARD(cairo_font_options_set_hint_metrics, options, hint_metrics);
}
void cairo_font_options_set_hint_style(cairo_font_options_t* options,
                                       cairo_hint_style_t hint_style) {
  RHYTH_FORWARD(cairo_font_options_set_hint_style, options, hint_style);
}
// With cairo_set_matrix and cairo_identity_matrix this saves, resets and restores the
// transformation alone, without the rest of the state that cairo_save keeps.
void cairo_get_matrix(cairo_t* cr, cairo_matrix_t* matrix) {
  RHYTH_FORWARD(cairo_get_matrix, cr, matrix);
}
cairo_surface_t* cairo_get_target(cairo_t* cr) { RHYTH_FORWARD(cairo_get_target, cr); }
void cairo_identity_matrix(cairo_t* cr) { RHYTH_FORWARD(cairo_identity_matrix, cr); }
void cairo_set_matrix(cairo_t* cr, const cairo_matrix_t* matrix) {
  RHYTH_FORWARD(cairo_set_matrix, cr, matrix);
}
// On a bad size cairo returns an error surface rather than null, so cairo_surface_status is how a
// caller finds out.
cairo_surface_t* cairo_image_surface_create(cairo_format_t format, int width, int height) {
  RHYTH_FORWARD(cairo_image_surface_create, format, width, height);
}
unsigned char* cairo_image_surface_get_data(cairo_surface_t* surface) {
  RHYTH_FORWARD(cairo_image_surface_get_data, surface);
}
cairo_format_t cairo_image_surface_get_format(cairo_surface_t* surface) {
  RHYTH_FORWARD(cairo_image_surface_get_format, surface);
}
int cairo_image_surface_get_height(cairo_surface_t* surface) {
  RHYTH_FORWARD(cairo_image_surface_get_height, surface);
}
// Rows may be padded, so the stride can exceed width times bytes per pixel: with a stride of 400,
// pixel (3, 2) of a 32-bit surface starts at byte 2 * 400 + 4 * 3 = 812.
int cairo_image_surface_get_stride(cairo_surface_t* surface) {
  RHYTH_FORWARD(cairo_image_surface_get_stride, surface);
}
int cairo_image_surface_get_width(cairo_surface_t* surface) {
  RHYTH_FORWARD(cairo_image_surface_get_width, surface);
}
void cairo_line_to(cairo_t* cr, double x, double y) { RHYTH_FORWARD(cairo_line_to, cr, x, y); }
// A point maps as x' = xx * x + xy * y + x0 and y' = yx * x + yy * y + y0, with yx before xy among
// the arguments; xx 2, yy 3, x0 10 and the rest 0 send (1, 1) to (12, 3).
void cairo_matrix_init(cairo_matrix_t* matrix, double xx, double yx, double xy, double yy,
                       double x0, double y0) {
  RHYTH_FORWARD(cairo_matrix_init, matrix, xx, yx, xy, yy, x0, y0);
}
void cairo_matrix_init_scale(cairo_matrix_t* matrix, double sx, double sy) {
  RHYTH_FORWARD(cairo_matrix_init_scale, matrix, sx, sy);
}
// The translation applies before the matrix's existing transformation, so translating a scale-by-2
// matrix by (5, 0) sends (0, 0) to (10, 0).
void cairo_matrix_translate(cairo_matrix_t* matrix, double tx, double ty) {
  RHYTH_FORWARD(cairo_matrix_translate, matrix, tx, ty);
}
// A patch is built between begin and end: a move_to, then up to four line_to calls for its sides.
// Corners are numbered 0 to 3 in the order reached, so a rectangle drawn clockwise from its top
// left gives corner 2 at bottom right.
void cairo_mesh_pattern_begin_patch(cairo_pattern_t* pattern) {
  RHYTH_FORWARD(cairo_mesh_pattern_begin_patch, pattern);
}
void cairo_mesh_pattern_end_patch(cairo_pattern_t* pattern) {
  RHYTH_FORWARD(cairo_mesh_pattern_end_patch, pattern);
}
void cairo_mesh_pattern_line_to(cairo_pattern_t* pattern, double x, double y) {
  RHYTH_FORWARD(cairo_mesh_pattern_line_to, pattern, x, y);
}
void cairo_mesh_pattern_move_to(cairo_pattern_t* pattern, double x, double y) {
  RHYTH_FORWARD(cairo_mesh_pattern_move_to, pattern, x, y);
}
void cairo_mesh_pattern_set_corner_color_rgba(cairo_pattern_t* pattern, unsigned int corner_num,
                                              double red, double green, double blue, double alpha) {
  RHYTH_FORWARD(cairo_mesh_pattern_set_corner_color_rgba, pattern, corner_num, red, green, blue,
                alpha);
}
void cairo_move_to(cairo_t* cr, double x, double y) { RHYTH_FORWARD(cairo_move_to, cr, x, y); }
void cairo_new_path(cairo_t* cr) { RHYTH_FORWARD(cairo_new_path, cr); }
void cairo_paint(cairo_t* cr) { RHYTH_FORWARD(cairo_paint, cr); }
cairo_pattern_t* cairo_pattern_create_mesh() { RHYTH_FORWARD(cairo_pattern_create_mesh); }
// The pattern takes its own reference to the surface. Its matrix maps user space to pattern space,
// the inverse of placing the image, so drawing an image at twice its size takes a matrix scaling
// by 0.5.
cairo_pattern_t* cairo_pattern_create_for_surface(cairo_surface_t* surface) {
  RHYTH_FORWARD(cairo_pattern_create_for_surface, surface);
}
void cairo_pattern_destroy(cairo_pattern_t* pattern) {
  RHYTH_FORWARD(cairo_pattern_destroy, pattern);
}
void cairo_pattern_set_filter(cairo_pattern_t* pattern, cairo_filter_t filter) {
  RHYTH_FORWARD(cairo_pattern_set_filter, pattern, filter);
}
void cairo_pattern_set_matrix(cairo_pattern_t* pattern, const cairo_matrix_t* matrix) {
  RHYTH_FORWARD(cairo_pattern_set_matrix, pattern, matrix);
}
// Sizes are in points of 1/72 inch, so an A4 page of 210 by 297 mm is about 595 by 842; each
// cairo_show_page ends a page.
cairo_surface_t* cairo_pdf_surface_create(const char* filename, double width_in_points,
                                          double height_in_points) {
  RHYTH_FORWARD(cairo_pdf_surface_create, filename, width_in_points, height_in_points);
}
void cairo_rectangle(cairo_t* cr, double x, double y, double width, double height) {
  RHYTH_FORWARD(cairo_rectangle, cr, x, y, width, height);
}
// Regions hold integer rectangles; the set operations change dst in place and return a status, and
// cairo_region_get_rectangle takes an index from 0 to cairo_region_num_rectangles minus one.
cairo_bool_t cairo_region_contains_point(const cairo_region_t* region, int x, int y) {
  RHYTH_FORWARD(cairo_region_contains_point, region, x, y);
}
cairo_region_t* cairo_region_copy(const cairo_region_t* original) {
  RHYTH_FORWARD(cairo_region_copy, original);
}
cairo_region_t* cairo_region_create_rectangle(const cairo_rectangle_int_t* rectangle) {
  RHYTH_FORWARD(cairo_region_create_rectangle, rectangle);
}
void cairo_region_destroy(cairo_region_t* region) { RHYTH_FORWARD(cairo_region_destroy, region); }
void cairo_region_get_extents(const cairo_region_t* region, cairo_rectangle_int_t* extents) {
  RHYTH_FORWARD(cairo_region_get_extents, region, extents);
}
void cairo_region_get_rectangle(const cairo_region_t* region, int nth,
                                cairo_rectangle_int_t* rectangle) {
  RHYTH_FORWARD(cairo_region_get_rectangle, region, nth, rectangle);
}
cairo_status_t cairo_region_intersect(cairo_region_t* dst, const cairo_region_t* other) {
  RHYTH_FORWARD(cairo_region_intersect, dst, other);
}
int cairo_region_num_rectangles(const cairo_region_t* region) {
  RHYTH_FORWARD(cairo_region_num_rectangles, region);
}
cairo_status_t cairo_region_subtract(cairo_region_t* dst, const cairo_region_t* other) {
  RHYTH_FORWARD(cairo_region_subtract, dst, other);
}
cairo_status_t cairo_region_union(cairo_region_t* dst, const cairo_region_t* other) {
  RHYTH_FORWARD(cairo_region_union, dst, other);
}
cairo_status_t cairo_region_xor(cairo_region_t* dst, const cairo_region_t* other) {
  RHYTH_FORWARD(cairo_region_xor, dst, other);
}
void cairo_reset_clip(cairo_t* cr) { RHYTH_FORWARD(cairo_reset_clip, cr); }
void cairo_restore(cairo_t* cr) { RHYTH_FORWARD(cairo_restore, cr); }
void cairo_rotate(cairo_t* cr, double angle) { RHYTH_FORWARD(cairo_rotate, cr, angle); }
// Each cairo_restore must match an earlier cairo_save on the same context; the pair brings back
// the transformation, clip, source, line settings and operator.
void cairo_save(cairo_t* cr) { RHYTH_FORWARD(cairo_save, cr); }
void cairo_scale(cairo_t* cr, double sx, double sy) { RHYTH_FORWARD(cairo_scale, cr, sx, sy); }
void cairo_set_antialias(cairo_t* cr, cairo_antialias_t antialias) {
  RHYTH_FORWARD(cairo_set_antialias, cr, antialias);
}
// dashes alternates on and off lengths in user units and num_dashes 0 turns dashing off; a single
// value 4 draws 4 on, 4 off.
void cairo_set_dash(cairo_t* cr, const double* dashes, int num_dashes, double offset) {
  RHYTH_FORWARD(cairo_set_dash, cr, dashes, num_dashes, offset);
}
void cairo_set_fill_rule(cairo_t* cr, cairo_fill_rule_t fill_rule) {
  RHYTH_FORWARD(cairo_set_fill_rule, cr, fill_rule);
}
void cairo_set_line_cap(cairo_t* cr, cairo_line_cap_t line_cap) {
  RHYTH_FORWARD(cairo_set_line_cap, cr, line_cap);
}
void cairo_set_line_join(cairo_t* cr, cairo_line_join_t line_join) {
  RHYTH_FORWARD(cairo_set_line_join, cr, line_join);
}
void cairo_set_line_width(cairo_t* cr, double width) {
  RHYTH_FORWARD(cairo_set_line_width, cr, width);
}
void cairo_set_miter_limit(cairo_t* cr, double limit) {
  RHYTH_FORWARD(cairo_set_miter_limit, cr, limit);
}
void cairo_set_operator(cairo_t* cr, cairo_operator_t op) {
  RHYTH_FORWARD(cairo_set_operator, cr, op);
}
void cairo_set_source(cairo_t* cr, cairo_pattern_t* source) {
  RHYTH_FORWARD(cairo_set_source, cr, source);
}
// Components run from 0 to 1, so a byte value of 128 is passed as 128 / 255, about 0.502.
void cairo_set_source_rgb(cairo_t* cr, double red, double green, double blue) {
  RHYTH_FORWARD(cairo_set_source_rgb, cr, red, green, blue);
}
void cairo_set_source_rgba(cairo_t* cr, double red, double green, double blue, double alpha) {
  RHYTH_FORWARD(cairo_set_source_rgba, cr, red, green, blue, alpha);
}
void cairo_set_source_surface(cairo_t* cr, cairo_surface_t* surface, double x, double y) {
  RHYTH_FORWARD(cairo_set_source_surface, cr, surface, x, y);
}
void cairo_show_page(cairo_t* cr) { RHYTH_FORWARD(cairo_show_page, cr); }
void cairo_stroke(cairo_t* cr) { RHYTH_FORWARD(cairo_stroke, cr); }
void cairo_surface_destroy(cairo_surface_t* surface) {
  RHYTH_FORWARD(cairo_surface_destroy, surface);
}
// Finishing completes a PDF file and drops the surface's hold on outside resources; the object
// lives until its last reference is destroyed, and drawing to it afterwards sets an error status.
void cairo_surface_finish(cairo_surface_t* surface) {
  RHYTH_FORWARD(cairo_surface_finish, surface);
}
// Flush before reading or writing an image surface's data directly, and mark it dirty, whole or a
// rectangle, after writing, so cairo neither misses pending drawing nor keeps stale copies.
void cairo_surface_flush(cairo_surface_t* surface) { RHYTH_FORWARD(cairo_surface_flush, surface); }
void cairo_surface_get_font_options(cairo_surface_t* surface, cairo_font_options_t* options) {
  RHYTH_FORWARD(cairo_surface_get_font_options, surface, options);
}
cairo_surface_type_t cairo_surface_get_type(cairo_surface_t* surface) {
  RHYTH_FORWARD(cairo_surface_get_type, surface);
}
void cairo_surface_mark_dirty_rectangle(cairo_surface_t* surface, int x, int y, int width,
                                        int height) {
  RHYTH_FORWARD(cairo_surface_mark_dirty_rectangle, surface, x, y, width, height);
}
void cairo_surface_mark_dirty(cairo_surface_t* surface) {
  RHYTH_FORWARD(cairo_surface_mark_dirty, surface);
}
// Returns the same surface with its count raised by one; each reference needs its own
// cairo_surface_destroy.
cairo_surface_t* cairo_surface_reference(cairo_surface_t* surface) {
  RHYTH_FORWARD(cairo_surface_reference, surface);
}
// A device scale of 2 makes one user unit two device pixels, so a 100-unit-wide rectangle covers
// 200 pixels.
void cairo_surface_set_device_scale(cairo_surface_t* surface, double x_scale, double y_scale) {
  RHYTH_FORWARD(cairo_surface_set_device_scale, surface, x_scale, y_scale);
}
cairo_status_t cairo_surface_status(cairo_surface_t* surface) {
  RHYTH_FORWARD(cairo_surface_status, surface);
}
void cairo_transform(cairo_t* cr, const cairo_matrix_t* matrix) {
  RHYTH_FORWARD(cairo_transform, cr, matrix);
}
void cairo_translate(cairo_t* cr, double tx, double ty) {
  RHYTH_FORWARD(cairo_translate, cr, tx, ty);
}

// Frees the strings the two UTF conversions return and the array pango_font_map_list_families
// fills; null is allowed and does nothing.
void g_free(gpointer mem) { RHYTH_FORWARD(g_free, mem); }
// Parenthesised: GLib also defines the name as a type-preserving macro.
gpointer(g_object_ref)(gpointer object) { RHYTH_FORWARD(g_object_ref, object); }
// Each layout from pango_cairo_create_layout or pango_layout_new and each context from
// pango_font_map_create_context comes with one reference that this gives back.
void g_object_unref(gpointer object) { RHYTH_FORWARD(g_object_unref, object); }
// GLib's checked cast macros expand to a call of this with a type from a getter such as
// pango_layout_get_type, so code using them reaches both forwarders.
GTypeInstance* g_type_check_instance_cast(GTypeInstance* instance, GType iface_type) {
  RHYTH_FORWARD(g_type_check_instance_cast, instance, iface_type);
}
gchar* g_utf16_to_utf8(const gunichar2* str, glong len, glong* items_read, glong* items_written,
                       GError** error) {
  RHYTH_FORWARD(g_utf16_to_utf8, str, len, items_read, items_written, error);
}
// Here len counts UTF-8 bytes and items_written UTF-16 units, so a character outside the basic
// plane reads 4 bytes and writes 2 units.
gunichar2* g_utf8_to_utf16(const gchar* str, glong len, glong* items_read, glong* items_written,
                           GError** error) {
  RHYTH_FORWARD(g_utf8_to_utf16, str, len, items_read, items_written, error);
}

// The layout gets a Pango context of its own, set from the cairo context's transformation and
// target at this moment; pango_cairo_update_context brings it up to date after the transformation
// changes.
PangoLayout* pango_cairo_create_layout(cairo_t* cr) {
  RHYTH_FORWARD(pango_cairo_create_layout, cr);
}
void pango_cairo_context_set_font_options(PangoContext* context,
                                          const cairo_font_options_t* options) {
  RHYTH_FORWARD(pango_cairo_context_set_font_options, context, options);
}
// dpi converts point sizes to device units: at 96 dpi a 12-point font is 12 * 96 / 72 = 16 units;
// an absolute size skips this conversion.
void pango_cairo_context_set_resolution(PangoContext* context, double dpi) {
  RHYTH_FORWARD(pango_cairo_context_set_resolution, context, dpi);
}
// The caller holds no reference to the default font map, so it is never passed to g_object_unref.
PangoFontMap* pango_cairo_font_map_get_default() {
  RHYTH_FORWARD(pango_cairo_font_map_get_default);
}
// Draws with the layout's top left at cr's current point.
void pango_cairo_show_layout(cairo_t* cr, PangoLayout* layout) {
  RHYTH_FORWARD(pango_cairo_show_layout, cr, layout);
}
// Draws with the left end of the line's baseline at cr's current point.
void pango_cairo_show_layout_line(cairo_t* cr, PangoLayoutLine* line) {
  RHYTH_FORWARD(pango_cairo_show_layout_line, cr, line);
}
void pango_cairo_update_context(cairo_t* cr, PangoContext* context) {
  RHYTH_FORWARD(pango_cairo_update_context, cr, context);
}
void pango_context_changed(PangoContext* context) { RHYTH_FORWARD(pango_context_changed, context); }
// Metrics are in Pango units, 1024 to a device unit, so an ascent of 12288 is 12 pixels; the
// object is released with pango_font_metrics_unref.
PangoFontMetrics* pango_context_get_metrics(PangoContext* context, const PangoFontDescription* desc,
                                            PangoLanguage* language) {
  RHYTH_FORWARD(pango_context_get_metrics, context, desc, language);
}
void pango_font_description_free(PangoFontDescription* desc) {
  RHYTH_FORWARD(pango_font_description_free, desc);
}
PangoFontDescription* pango_font_description_new() { RHYTH_FORWARD(pango_font_description_new); }
// The size is device units times 1024, so a 16-pixel font passes 16384.
void pango_font_description_set_absolute_size(PangoFontDescription* desc, double size) {
  RHYTH_FORWARD(pango_font_description_set_absolute_size, desc, size);
}
void pango_font_description_set_family(PangoFontDescription* desc, const char* family) {
  RHYTH_FORWARD(pango_font_description_set_family, desc, family);
}
void pango_font_description_set_style(PangoFontDescription* desc, PangoStyle style) {
  RHYTH_FORWARD(pango_font_description_set_style, desc, style);
}
void pango_font_description_set_weight(PangoFontDescription* desc, PangoWeight weight) {
  RHYTH_FORWARD(pango_font_description_set_weight, desc, weight);
}
const char* pango_font_family_get_name(PangoFontFamily* family) {
  RHYTH_FORWARD(pango_font_family_get_name, family);
}
PangoContext* pango_font_map_create_context(PangoFontMap* fontmap) {
  RHYTH_FORWARD(pango_font_map_create_context, fontmap);
}
// The array is newly allocated and freed with g_free; the families in it belong to the font map
// and are not released.
void pango_font_map_list_families(PangoFontMap* fontmap, PangoFontFamily*** families,
                                  int* n_families) {
  RHYTH_FORWARD(pango_font_map_list_families, fontmap, families, n_families);
}
int pango_font_metrics_get_approximate_char_width(PangoFontMetrics* metrics) {
  RHYTH_FORWARD(pango_font_metrics_get_approximate_char_width, metrics);
}
int pango_font_metrics_get_ascent(PangoFontMetrics* metrics) {
  RHYTH_FORWARD(pango_font_metrics_get_ascent, metrics);
}
int pango_font_metrics_get_descent(PangoFontMetrics* metrics) {
  RHYTH_FORWARD(pango_font_metrics_get_descent, metrics);
}
void pango_font_metrics_unref(PangoFontMetrics* metrics) {
  RHYTH_FORWARD(pango_font_metrics_unref, metrics);
}
// The distance in Pango units from the layout's top to its first line's baseline.
int pango_layout_get_baseline(PangoLayout* layout) {
  RHYTH_FORWARD(pango_layout_get_baseline, layout);
}
PangoLayoutIter* pango_layout_get_iter(PangoLayout* layout) {
  RHYTH_FORWARD(pango_layout_get_iter, layout);
}
PangoContext* pango_layout_get_context(PangoLayout* layout) {
  RHYTH_FORWARD(pango_layout_get_context, layout);
}
// The ink rectangle covers the marks drawn, the logical one the heights and advances used for
// placement; either pointer may be null, and the pixel variant gives them in whole pixels.
void pango_layout_get_extents(PangoLayout* layout, PangoRectangle* ink_rect,
                              PangoRectangle* logical_rect) {
  RHYTH_FORWARD(pango_layout_get_extents, layout, ink_rect, logical_rect);
}
int pango_layout_get_line_count(PangoLayout* layout) {
  RHYTH_FORWARD(pango_layout_get_line_count, layout);
}
void pango_layout_get_pixel_extents(PangoLayout* layout, PangoRectangle* ink_rect,
                                    PangoRectangle* logical_rect) {
  RHYTH_FORWARD(pango_layout_get_pixel_extents, layout, ink_rect, logical_rect);
}
const char* pango_layout_get_text(PangoLayout* layout) {
  RHYTH_FORWARD(pango_layout_get_text, layout);
}
GType pango_layout_get_type() { RHYTH_FORWARD(pango_layout_get_type); }
void pango_layout_iter_free(PangoLayoutIter* iter) { RHYTH_FORWARD(pango_layout_iter_free, iter); }
void pango_layout_iter_get_char_extents(PangoLayoutIter* iter, PangoRectangle* logical_rect) {
  RHYTH_FORWARD(pango_layout_iter_get_char_extents, iter, logical_rect);
}
int pango_layout_iter_get_index(PangoLayoutIter* iter) {
  RHYTH_FORWARD(pango_layout_iter_get_index, iter);
}
void pango_layout_iter_get_line_extents(PangoLayoutIter* iter, PangoRectangle* ink_rect,
                                        PangoRectangle* logical_rect) {
  RHYTH_FORWARD(pango_layout_iter_get_line_extents, iter, ink_rect, logical_rect);
}
// The line belongs to the layout and stays valid only until the layout changes.
PangoLayoutLine* pango_layout_iter_get_line_readonly(PangoLayoutIter* iter) {
  RHYTH_FORWARD(pango_layout_iter_get_line_readonly, iter);
}
gboolean pango_layout_iter_next_char(PangoLayoutIter* iter) {
  RHYTH_FORWARD(pango_layout_iter_next_char, iter);
}
gboolean pango_layout_iter_next_line(PangoLayoutIter* iter) {
  RHYTH_FORWARD(pango_layout_iter_next_line, iter);
}
PangoLayout* pango_layout_new(PangoContext* context) { RHYTH_FORWARD(pango_layout_new, context); }
void pango_layout_set_alignment(PangoLayout* layout, PangoAlignment alignment) {
  RHYTH_FORWARD(pango_layout_set_alignment, layout, alignment);
}
void pango_layout_set_ellipsize(PangoLayout* layout, PangoEllipsizeMode ellipsize) {
  RHYTH_FORWARD(pango_layout_set_ellipsize, layout, ellipsize);
}
void pango_layout_set_font_description(PangoLayout* layout, const PangoFontDescription* desc) {
  RHYTH_FORWARD(pango_layout_set_font_description, layout, desc);
}
// In this mode line breaks in the text are drawn as glyphs rather than starting new lines.
void pango_layout_set_single_paragraph_mode(PangoLayout* layout, gboolean setting) {
  RHYTH_FORWARD(pango_layout_set_single_paragraph_mode, layout, setting);
}
// length counts UTF-8 bytes, or -1 up to a zero byte; the layout copies the text, so the caller's
// buffer may go once this returns.
void pango_layout_set_text(PangoLayout* layout, const char* text, int length) {
  RHYTH_FORWARD(pango_layout_set_text, layout, text, length);
}
// width is in Pango units, so 200 pixels is 204800; -1 removes the limit and with it any wrapping
// or ellipsizing.
void pango_layout_set_width(PangoLayout* layout, int width) {
  RHYTH_FORWARD(pango_layout_set_width, layout, width);
}
void pango_layout_set_wrap(PangoLayout* layout, PangoWrapMode wrap) {
  RHYTH_FORWARD(pango_layout_set_wrap, layout, wrap);
}

}  // extern "C"
#pragma GCC visibility pop

#undef RHYTH_FORWARD
