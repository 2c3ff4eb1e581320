// The document walk: root size and viewBox, inherited fill state, groups,
// transforms, and the shapes and paths of the image.
#include "compat/nanosvg/svg_internal.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>

namespace svg {

namespace {

enum class paint_kind_t { none, color, current_color, linear, radial };

// What an element passes on to its children.
struct state_t {
    xform_t ctm;                      // user units to output units
    paint_kind_t fill = paint_kind_t::color;
    unsigned fill_rgb = 0;            // black
    unsigned color_rgb = 0;           // the "color" property, for currentColor
    float fill_opacity = 1;
    float opacity = 1;                // product of the element's and its ancestors' opacity
    bool hidden = false;              // display none on the element or an ancestor
};

// The gradient elements of the document by id, for url(#id) fills.
struct gradients_t {
    std::unordered_set<std::string> linear, radial;
};

// Pre-order successor of `n` inside the tree under `root`, without recursion.
pugi::xml_node next_in_tree(pugi::xml_node n, pugi::xml_node root) {
    if (n.first_child()) return n.first_child();
    while (n && n != root) {
        if (n.next_sibling()) return n.next_sibling();
        n = n.parent();
    }
    return pugi::xml_node();
}

gradients_t collect_gradients(pugi::xml_node root) {
    gradients_t g;
    for (pugi::xml_node n = root; n; n = next_in_tree(n, root)) {
        if (n.type() != pugi::node_element) continue;
        const char* id = n.attribute("id").value();
        if (!*id) continue;
        if (std::strcmp(n.name(), "linearGradient") == 0) g.linear.insert(id);
        if (std::strcmp(n.name(), "radialGradient") == 0) g.radial.insert(id);
    }
    return g;
}

float clamp01(float v) { return v >= 0 ? (v <= 1 ? v : 1.0f) : 0.0f; }

bool parse_unit_number(std::string_view s, float& out) {
    s = trim(s);
    size_t pos = 0;
    if (!read_number(s, pos, out)) return false;
    if (pos != s.size()) return false;
    return true;
}

// What an element says of itself and does not pass on as such: its own
// opacity (multiplied into the inherited one once both the attributes and
// "style" are read) and whether it is displayed.
struct own_t {
    float opacity = 1;
    bool hidden = false;
};

// One presentation property, given by attribute or inside "style". A later
// declaration of the same property replaces an earlier one.
void apply_property(std::string_view name, std::string_view value, const gradients_t& gradients,
                    state_t& st, own_t& own) {
    value = trim(value);
    // "!important" changes nothing here: style already wins over attributes.
    if (value.size() >= 10 && value.substr(value.size() - 10) == "!important") value = trim(value.substr(0, value.size() - 10));
    if (value == "inherit") return;
    if (name == "fill") {
        if (value == "none") {
            st.fill = paint_kind_t::none;
        } else if (value.substr(0, 4) == "url(") {
            const size_t close = value.find(')');
            std::string_view ref = trim(value.substr(4, close == std::string_view::npos ? std::string_view::npos : close - 4));
            if (ref.size() >= 2 && (ref.front() == '\'' || ref.front() == '"') && ref.back() == ref.front())
                ref = ref.substr(1, ref.size() - 2);
            const std::string id(ref.substr(!ref.empty() && ref[0] == '#' ? 1 : 0));
            if (gradients.linear.count(id)) st.fill = paint_kind_t::linear;
            else if (gradients.radial.count(id)) st.fill = paint_kind_t::radial;
            else st.fill = paint_kind_t::none;  // a reference to nothing paints nothing
        } else {
            unsigned rgb = 0;
            bool current = false;
            if (parse_color(value, rgb, current)) {
                st.fill = current ? paint_kind_t::current_color : paint_kind_t::color;
                st.fill_rgb = rgb;
            }
        }
    } else if (name == "color") {
        unsigned rgb = 0;
        bool current = false;
        if (parse_color(value, rgb, current) && !current) st.color_rgb = rgb;
    } else if (name == "fill-opacity") {
        float v = 0;
        if (parse_unit_number(value, v)) st.fill_opacity = clamp01(v);
    } else if (name == "opacity") {
        float v = 0;
        if (parse_unit_number(value, v)) own.opacity = clamp01(v);
    } else if (name == "display") {
        own.hidden = value == "none";
    }
}

// The element's presentation attributes, then its "style" declarations,
// which take precedence.
void apply_style(pugi::xml_node el, const gradients_t& gradients, state_t& st, bool& hidden) {
    own_t own;
    for (pugi::xml_attribute a : el.attributes()) {
        const std::string_view name = a.name();
        if (name == "style") continue;
        apply_property(name, a.value(), gradients, st, own);
    }
    const std::string_view style = el.attribute("style").value();
    size_t pos = 0;
    while (pos < style.size()) {
        size_t end = style.find(';', pos);
        if (end == std::string_view::npos) end = style.size();
        const std::string_view decl = style.substr(pos, end - pos);
        const size_t colon = decl.find(':');
        if (colon != std::string_view::npos)
            apply_property(trim(decl.substr(0, colon)), decl.substr(colon + 1), gradients, st, own);
        pos = end + 1;
    }
    st.opacity *= own.opacity;
    hidden = own.hidden;
}

struct document_t {
    const gradients_t* gradients = nullptr;
    length_context_t lengths;
    float viewport_w = 0, viewport_h = 0;  // what 100% stands for, in user units
    NSVGimage* image = nullptr;
    NSVGshape** tail = nullptr;            // where the next shape is linked in
};

float length_attr(const document_t& doc, pugi::xml_node el, const char* name, float percent_of) {
    float v = 0;
    if (!parse_length(el.attribute(name).value(), doc.lengths, percent_of, v)) return 0;
    return v;
}

unsigned alpha_byte(float a) { return static_cast<unsigned>(std::lround(clamp01(a) * 255.0f)); }

// Turns the subpaths of one element into a shape, dropping it when no path
// survives.
void emit_shape(document_t& doc, const state_t& st, std::vector<subpath_t> subpaths) {
    if (subpaths.empty()) return;
    auto* shape = new NSVGshape{};
    // Linked in at once so that nsvgDelete frees it if a later allocation fails.
    *doc.tail = shape;
    doc.tail = &shape->next;
    shape->flags = st.hidden ? 0 : NSVG_FLAGS_VISIBLE;
    switch (st.fill) {
        case paint_kind_t::none:
            shape->fill.type = NSVG_PAINT_NONE;
            break;
        case paint_kind_t::color:
        case paint_kind_t::current_color: {
            const unsigned rgb = st.fill == paint_kind_t::color ? st.fill_rgb : st.color_rgb;
            shape->fill.type = NSVG_PAINT_COLOR;
            shape->fill.color = rgb | (alpha_byte(st.fill_opacity * st.opacity) << 24);
            break;
        }
        case paint_kind_t::linear:
            shape->fill.type = NSVG_PAINT_LINEAR_GRADIENT;
            break;
        case paint_kind_t::radial:
            shape->fill.type = NSVG_PAINT_RADIAL_GRADIENT;
            break;
    }
    NSVGpath** path_tail = &shape->paths;
    const float* m = st.ctm.m;
    for (const subpath_t& sp : subpaths) {
        auto* path = new NSVGpath{};
        *path_tail = path;
        path_tail = &path->next;
        path->npts = static_cast<int>(sp.pts.size() / 2);
        path->closed = sp.closed ? 1 : 0;
        path->pts = new float[sp.pts.size()];
        for (size_t i = 0; i + 1 < sp.pts.size(); i += 2) {
            const float x = sp.pts[i], y = sp.pts[i + 1];
            path->pts[i] = m[0] * x + m[2] * y + m[4];
            path->pts[i + 1] = m[1] * x + m[3] * y + m[5];
        }
        curve_bounds(path->pts, path->npts, path->bounds);
    }
}

// Builds the outline of one drawing element; false for an element that is
// not a shape.
bool shape_outline(const document_t& doc, pugi::xml_node el, path_builder_t& b) {
    const std::string_view name = el.name();
    const float pw = doc.viewport_w, ph = doc.viewport_h;
    const float pd = std::sqrt((pw * pw + ph * ph) / 2.0f);  // 100% for lengths that are neither x nor y
    if (name == "path") {
        parse_path_data(el.attribute("d").value(), b);
    } else if (name == "rect") {
        const float x = length_attr(doc, el, "x", pw), y = length_attr(doc, el, "y", ph);
        const float w = length_attr(doc, el, "width", pw), h = length_attr(doc, el, "height", ph);
        if (!(w > 0 && h > 0)) return true;
        float rx = -1, ry = -1;
        if (el.attribute("rx")) rx = length_attr(doc, el, "rx", pw);
        if (el.attribute("ry")) ry = length_attr(doc, el, "ry", ph);
        // One radius given (or the other negative) stands for both.
        if (rx < 0 && ry >= 0) rx = ry;
        if (ry < 0 && rx >= 0) ry = rx;
        rx = std::min(rx, w / 2);
        ry = std::min(ry, h / 2);
        add_rect(b, x, y, w, h, rx, ry);
    } else if (name == "circle") {
        const float r = length_attr(doc, el, "r", pd);
        if (r > 0) add_ellipse(b, length_attr(doc, el, "cx", pw), length_attr(doc, el, "cy", ph), r, r);
    } else if (name == "ellipse") {
        const float rx = length_attr(doc, el, "rx", pw), ry = length_attr(doc, el, "ry", ph);
        if (rx > 0 && ry > 0) add_ellipse(b, length_attr(doc, el, "cx", pw), length_attr(doc, el, "cy", ph), rx, ry);
    } else if (name == "line") {
        b.move_to(length_attr(doc, el, "x1", pw), length_attr(doc, el, "y1", ph));
        b.line_to(length_attr(doc, el, "x2", pw), length_attr(doc, el, "y2", ph));
    } else if (name == "polyline" || name == "polygon") {
        parse_points(el.attribute("points").value(), b, name == "polygon");
    } else {
        return false;
    }
    return true;
}

// Walks the elements under the root in document order with an explicit
// stack, so deep nesting costs memory in proportion to the file, never the
// call stack.
void walk(document_t& doc, pugi::xml_node root, const state_t& root_state) {
    struct level_t {
        pugi::xml_node next;  // next child to visit
        state_t state;
    };
    std::vector<level_t> stack;
    stack.push_back({root.first_child(), root_state});
    while (!stack.empty()) {
        level_t& top = stack.back();
        const pugi::xml_node el = top.next;
        if (!el) {
            stack.pop_back();
            continue;
        }
        top.next = el.next_sibling();
        if (el.type() != pugi::node_element) continue;
        const std::string_view name = el.name();
        const bool container = name == "g" || name == "svg";
        path_builder_t builder;
        if (!container && name != "path" && name != "rect" && name != "circle" && name != "ellipse" &&
            name != "line" && name != "polyline" && name != "polygon")
            continue;  // defs, gradients and unknown elements: nothing of theirs is drawn
        state_t st = top.state;
        bool hidden = false;
        apply_style(el, *doc.gradients, st, hidden);
        // Hidden shapes are still delivered, flagged, so a reader of the image
        // decides what to do with them.
        st.hidden = st.hidden || hidden;
        xform_t own;
        if (parse_transform(el.attribute("transform").value(), own)) st.ctm = multiply(st.ctm, own);
        if (container) {
            stack.push_back({el.first_child(), st});  // invalidates `top`
            continue;
        }
        shape_outline(doc, el, builder);
        emit_shape(doc, st, builder.take());
    }
}

bool parse_view_box(std::string_view s, float vb[4]) {
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        skip_separators(s, pos);
        if (!read_number(s, pos, vb[i])) return false;
    }
    return vb[2] > 0 && vb[3] > 0;
}

// A root size attribute; percentages say nothing about the drawing's own size.
bool root_length(const document_t& doc, pugi::xml_node root, const char* name, float& out) {
    const std::string_view v = trim(root.attribute(name).value());
    if (v.empty() || v.back() == '%') return false;
    return parse_length(v, doc.lengths, 0, out) && out > 0;
}

}  // namespace

NSVGimage* build_image(const char* data, size_t size, const char* units, float dpi) {
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = xml.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto);
    if (parsed.status == pugi::status_out_of_memory) throw std::bad_alloc();
    if (!parsed) return nullptr;
    const pugi::xml_node root = xml.document_element();
    if (std::strcmp(root.name(), "svg") != 0) return nullptr;

    const gradients_t gradients = collect_gradients(root);
    document_t doc;
    doc.gradients = &gradients;
    doc.lengths.dpi = dpi > 0 ? dpi : 96.0f;

    float w = 0, h = 0, vb[4] = {0, 0, 0, 0};
    const bool has_w = root_length(doc, root, "width", w);
    const bool has_h = root_length(doc, root, "height", h);
    const bool has_vb = parse_view_box(root.attribute("viewBox").value(), vb);
    xform_t view;
    if (has_vb) {
        if (!has_w && !has_h) {
            w = vb[2];
            h = vb[3];
        } else if (!has_w) {
            w = vb[2] * h / vb[3];
        } else if (!has_h) {
            h = vb[3] * w / vb[2];
        }
        // The viewBox is scaled uniformly to fit the viewport and centred in it.
        const float s = std::min(w / vb[2], h / vb[3]);
        const float tx = (w - vb[2] * s) / 2 - vb[0] * s;
        const float ty = (h - vb[3] * s) / 2 - vb[1] * s;
        view = multiply(translation(tx, ty), scaling(s, s));
        doc.viewport_w = vb[2];
        doc.viewport_h = vb[3];
    } else {
        doc.viewport_w = w;
        doc.viewport_h = h;
    }

    const float unit = unit_in_px(units ? units : "px", doc.lengths.dpi);
    const float to_units = unit > 0 ? 1.0f / unit : 1.0f;

    std::unique_ptr<NSVGimage, void (*)(NSVGimage*)> image(new NSVGimage{}, nsvgDelete);
    doc.image = image.get();
    doc.tail = &image->shapes;

    state_t st;
    st.ctm = multiply(scaling(to_units, to_units), view);
    apply_style(root, gradients, st, st.hidden);
    xform_t own;
    if (parse_transform(root.attribute("transform").value(), own)) st.ctm = multiply(st.ctm, own);
    walk(doc, root, st);

    if (has_w || has_h || has_vb) {
        image->width = w * to_units;
        image->height = h * to_units;
    } else {
        // No size given: the drawing reaches from the origin to its far edges.
        float right = 0, bottom = 0;
        for (NSVGshape* s = image->shapes; s; s = s->next)
            for (NSVGpath* p = s->paths; p; p = p->next) {
                right = std::max(right, p->bounds[2]);
                bottom = std::max(bottom, p->bounds[3]);
            }
        image->width = right;
        image->height = bottom;
    }
    return image.release();
}

}  // namespace svg
