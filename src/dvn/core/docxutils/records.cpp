/*
 * Turns the w:p, w:style, w:sectPr and w:tbl elements of a document into plain records and writes
 * those records as JSON. RecordsBuilder gathers paragraphs during a walk: enter and leave note
 * positions in shared buffers, and finish cuts the records out of them, so it comes after the last
 * leave. The readers for run, paragraph and style properties serve both the paragraph records and
 * the style map, and the chain functions then follow the w:basedOn links within that map. Values
 * stay the text of the attributes, with no unit conversion, and the JSON forms keep "not stated"
 * apart from "stated without a value".
 */
#include "dvn/core/docxutils/records.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "dvn/core/docxutils/field_code.hpp"
#include "dvn/core/docxutils/reading_walk.hpp"
#include "dvn/core/docxutils/style_facts.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {

namespace {

// Canonical trees always write the WordprocessingML namespace with the
// prefix "w" (see xml.hpp), so "w:x" names exactly the element or attribute
// {W}x. Comparing pugixml names directly keeps the paragraph walk cheap.

pugi::xml_node w_child(pugi::xml_node parent, const char* qname) { return parent.child(qname); }

// Absent attribute: a present null; otherwise its text.
Slot<std::string> attr_slot(pugi::xml_node node, const char* qname) {
  pugi::xml_attribute a = node.attribute(qname);
  if (!a) return Slot<std::string>::null();
  return Slot<std::string>(std::string(a.value()));
}

std::optional<std::string> attr_opt(pugi::xml_node node, const char* qname) {
  pugi::xml_attribute a = node.attribute(qname);
  if (!a) return std::nullopt;
  return std::string(a.value());
}

// A present, non-empty attribute ("0" counts).
pugi::xml_attribute non_empty_attr(pugi::xml_node node, const char* qname) {
  pugi::xml_attribute a = node.attribute(qname);
  if (a && a.value()[0] != '\0') return a;
  return {};
}

// ElementTree's `.text`: the character data before the first child element.
void append_leading_text(pugi::xml_node element, std::string& out) {
  // Comments and processing instructions neither add text nor end the loop. For "ab", a child
  // element and "cd", the result is "ab".
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    const pugi::xml_node_type t = c.type();
    if (t == pugi::node_pcdata || t == pugi::node_cdata) {
      out += c.value();
    } else if (t == pugi::node_element) {
      break;
    }
  }
}

// A slot has three states: not present leaves the key out, a present null writes JSON null, and a
// text is written as it is. So a reader of the JSON can tell a missing element from an element
// that lacks the attribute.
void put(Json& obj, const char* key, const Slot<std::string>& slot) {
  if (!slot.present()) return;
  if (slot.is_null()) {
    obj[key] = nullptr;
  } else {
    obj[key] = slot.value();
  }
}

// Here an absent value leaves the key out, whereas optional_text writes null for it, for keys that
// must appear in every object.
void put(Json& obj, const char* key, const std::optional<std::string>& value) {
  if (value) obj[key] = *value;
}

Json optional_text(const std::optional<std::string>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// What the paragraph walk needs to know about an element name.
enum class Kind : unsigned char { other, p, r, t, tab, tbl, picture, fld_char };

// Switching on the first letter after "w:" settles most names without a string comparison, which
// matters because enter and leave both call this for each element. An empty name fails the first
// test, so name[1] is not read past its end.
Kind classify(const char* name) noexcept {
  if (name[0] != 'w' || name[1] != ':') return Kind::other;
  const char* local = name + 2;
  switch (local[0]) {
    case 'p':
      if (local[1] == '\0') return Kind::p;
      if (std::strcmp(local, "pict") == 0) return Kind::picture;
      return Kind::other;
    case 'r':
      return local[1] == '\0' ? Kind::r : Kind::other;
    case 't':
      if (local[1] == '\0') return Kind::t;
      if (std::strcmp(local, "tbl") == 0) return Kind::tbl;
      if (std::strcmp(local, "tab") == 0) return Kind::tab;
      return Kind::other;
    case 'd':
      return std::strcmp(local, "drawing") == 0 ? Kind::picture : Kind::other;
    case 'f':
      return std::strcmp(local, "fldChar") == 0 ? Kind::fld_char : Kind::other;
    default:
      return Kind::other;
  }
}

}  // namespace

// --- record helpers --------------------------------------------------------

bool ParaProps::empty() const noexcept {
  // A present null counts as stated: a w:spacing without attributes fills four slots with nulls,
  // and the properties are then not empty.
  return !hangingChars.present() && !leftChars.present() && !hanging.present() && !left.present() &&
         !firstLineChars.present() && !firstLine.present() && !line.present() &&
         !before.present() && !after.present() && !lineRule.present() && !jc.present();
}

bool PageMargins::empty() const noexcept {
  return !top && !bottom && !left && !right && !header && !footer && !gutter;
}

bool BorderMap::empty() const noexcept {
  return !top && !left && !bottom && !right && !insideH && !insideV;
}

// --- readers ---------------------------------------------------------------

RunProps rpr_to_dict(pugi::xml_node rpr) {
  RunProps r;
  if (!rpr) return r;
  if (pugi::xml_node fonts = w_child(rpr, "w:rFonts")) {
    r.ascii = attr_slot(fonts, "w:ascii");
    r.eastAsia = attr_slot(fonts, "w:eastAsia");
    r.hAnsi = attr_slot(fonts, "w:hAnsi");
  }
  if (pugi::xml_node sz = w_child(rpr, "w:sz")) r.sz = attr_slot(sz, "w:val");
  if (pugi::xml_node b = w_child(rpr, "w:b")) {
    pugi::xml_attribute v = b.attribute("w:val");
    // A w:b without w:val means bold, so a missing attribute must not be read as false. The
    // comparison is exact and case-sensitive. Without a w:b, bold stays unset, which is different
    // from false.
    const char* s = v ? v.value() : nullptr;
    r.bold = !(s && (std::strcmp(s, "false") == 0 || std::strcmp(s, "0") == 0 ||
                     std::strcmp(s, "off") == 0));
  }
  return r;
}

ParaProps ppr_to_dict(pugi::xml_node ppr) {
  ParaProps p;
  if (!ppr) return p;
  if (pugi::xml_node ind = w_child(ppr, "w:ind")) {
    // One form of indent is recorded, tried in the order hanging in characters, hanging in twips,
    // first line. With w:hangingChars="200", w:hanging="420" and w:left="420", the result is
    // hangingChars "200" alone: left goes with hanging, leftChars with hangingChars.
    if (pugi::xml_attribute hc = non_empty_attr(ind, "w:hangingChars")) {
      p.hangingChars = std::string(hc.value());
      if (pugi::xml_attribute lc = non_empty_attr(ind, "w:leftChars")) {
        p.leftChars = std::string(lc.value());
      }
    } else if (pugi::xml_attribute h = non_empty_attr(ind, "w:hanging")) {
      p.hanging = std::string(h.value());
      if (pugi::xml_attribute l = non_empty_attr(ind, "w:left")) {
        p.left = std::string(l.value());
      }
    } else {
      // Both slots are set even when the attributes are absent, so a w:ind that states no hanging
      // indent yields two nulls here, while a missing w:ind leaves them not present.
      p.firstLineChars = attr_slot(ind, "w:firstLineChars");
      p.firstLine = attr_slot(ind, "w:firstLine");
    }
  }
  if (pugi::xml_node sp = w_child(ppr, "w:spacing")) {
    p.line = attr_slot(sp, "w:line");
    p.before = attr_slot(sp, "w:before");
    p.after = attr_slot(sp, "w:after");
    p.lineRule = attr_slot(sp, "w:lineRule");
  }
  if (pugi::xml_node jc = w_child(ppr, "w:jc")) p.jc = attr_slot(jc, "w:val");
  return p;
}

StyleEntry style_entry(pugi::xml_node style) {
  StyleEntry e;
  // A null node gives an entry with an empty name and nothing else set, so callers need not test
  // the node first.
  if (!style) {
    e.name = std::string();
    return e;
  }
  // A w:name without w:val leaves the name unset (null in the JSON). The fallback to the style id,
  // then to an empty string, applies when the w:name element itself is missing.
  if (pugi::xml_node name = w_child(style, "w:name")) {
    e.name = attr_opt(name, "w:val");
  } else {
    e.name = attr_opt(style, "w:styleId").value_or(std::string());
  }
  if (pugi::xml_node based = w_child(style, "w:basedOn")) {
    e.basedOn = attr_opt(based, "w:val");
  }
  e.rPr = rpr_to_dict(w_child(style, "w:rPr"));
  e.pPr = ppr_to_dict(w_child(style, "w:pPr"));
  // The level is set when the style has a w:outlineLvl element, with 9 taken if
  // direct_outline_level yields no value. Without the element it stays untouched, so that "not
  // stated" can still be told from a stated level.
  if (pugi::xml_node level = w_child(w_child(style, "w:pPr"), "w:outlineLvl")) {
    e.outline_level = direct_outline_level(w_child(style, "w:pPr")).value_or(9);
  }
  e.default_paragraph = is_default_paragraph_style(style);
  e.kind = style_kind(style);
  if (pugi::xml_node link = w_child(style, "w:link")) e.link = attr_opt(link, "w:val");
  // Paragraph and text attributes are merged into one Props, the form in which a style can be laid
  // over another level with lay_over.
  e.own = read_props(w_child(style, "w:pPr"));
  lay_over(e.own, read_props(w_child(style, "w:rPr")));
  return e;
}

std::vector<const StyleEntry*> paragraph_style_chain(const StyleMap& styles, std::string_view sid) {
  // An empty id is passed on as no id at all, which leaves it to the style map to say where the
  // chain starts.
  return based_on_chain(styles,
                        styles.paragraph_style_of(sid.empty() ? std::nullopt : std::optional(sid)));
}

std::vector<const StyleEntry*> based_on_chain(const StyleMap& styles, std::string_view sid) {
  // A loop is found by the styles met so far: looked up in the chain itself
  // while it is short, as real chains are, and in a set beyond that, so that
  // a hostile chain of thousands of styles costs its length, not its square.
  constexpr std::size_t kShortChain = 16;
  // The chain runs from the style itself towards its bases and ends before the first style met
  // again: A based on B based on A gives A, B. An unknown id gives an empty chain. The pointers
  // refer to entries of `styles`, so the map must outlive the result and stay unchanged while it
  // is used.
  std::vector<const StyleEntry*> out;
  std::unordered_set<std::int32_t> met;
  std::vector<std::int32_t> way;
  const std::optional<std::size_t> start = styles.index_of(sid);
  for (std::int32_t i = start ? static_cast<std::int32_t>(*start) : ChainSearch::NONE;
       i != ChainSearch::NONE; i = styles.base_index(i)) {
    if (way.size() < kShortChain) {
      if (std::find(way.begin(), way.end(), i) != way.end()) break;
    } else {
      // Reached first with the seventeenth style: the sixteen met so far are copied into the set,
      // which is never empty again, so the copy happens once. From then on the insertion itself
      // tells whether the style is new.
      if (met.empty()) met.insert(way.begin(), way.end());
      if (!met.insert(i).second) break;
    }
    way.push_back(i);
    out.push_back(&styles.entry_at(static_cast<std::size_t>(i)));
  }
  // A chain of three styles has followed two links. The test for an empty chain keeps the unsigned
  // subtraction from wrapping round.
  count_style_links(out.empty() ? 0 : out.size() - 1);
  return out;
}

std::optional<int> style_outline_level(const StyleMap& styles, std::string_view sid) {
  return styles.outline_level(sid);
}

StyleMap style_map_from(pugi::xml_node styles_root) {
  StyleMap map;
  if (!styles_root) return map;
  for (pugi::xml_node s = styles_root.child("w:style"); s; s = s.next_sibling("w:style")) {
    // A style without w:styleId is stored under an empty optional as its key, which to_json writes
    // as "null".
    map.insert_or_assign(attr_opt(s, "w:styleId"), style_entry(s));
  }
  // Each step of the descent may meet a null node, whose children are null too, and read_props
  // reads that as nothing stated. A document without w:docDefaults therefore gets empty defaults.
  const pugi::xml_node defaults = w_child(styles_root, "w:docDefaults");
  Props props = read_props(w_child(w_child(defaults, "w:pPrDefault"), "w:pPr"));
  lay_over(props, read_props(w_child(w_child(defaults, "w:rPrDefault"), "w:rPr")));
  map.set_defaults(std::move(props));
  return map;
}

pugi::xml_node find_style(pugi::xml_node styles_root, std::string_view sid) {
  if (!styles_root) return {};
  for (pugi::xml_node s = styles_root.child("w:style"); s; s = s.next_sibling("w:style")) {
    pugi::xml_attribute id = s.attribute("w:styleId");
    // The first style with the id wins. A style without w:styleId does not match, not even an
    // empty `sid`.
    if (id && sid == id.value()) return s;
  }
  return {};
}

namespace detail {

// The w:t contents are appended to one buffer in document order; the w:t
// of a paragraph form one contiguous stretch of it, so its text is a
// single slice. Runs are listed in document order with a flag for "holds
// a picture", which an inner run passes up to the run that encloses it
// when it is left; a paragraph's runs are a contiguous stretch of the list.
// The records are built in one go at the end, so that the (large) records
// are never moved.
struct RecordsBuilder::State {
  // Both ranges are half-open. A paragraph nested in a text box lies within the ranges of the
  // paragraph around it, so its text and runs belong to both.
  struct Span {
    pugi::xml_node p;
    std::size_t text_begin;
    std::size_t text_end;
    std::size_t run_begin;
    std::size_t run_end;
    bool in_table;
    // Where in all_text the paragraph's last tab character stands.
    std::size_t last_tab = std::string::npos;
  };
  std::size_t max_text;
  // In the order of entering, so an outer paragraph comes before those nested in it; finish keeps
  // this order for the records.
  std::vector<Span> spans;
  std::string all_text;
  std::vector<pugi::xml_node> runs;
  std::vector<unsigned char> run_has_picture;
  // The open_ vectors are stacks with the innermost element last. open_runs and open_paras hold
  // indices into runs and spans rather than pointers, because those vectors still grow.
  // open_fields is pushed and popped together with open_paras.
  std::vector<std::size_t> open_runs;
  std::vector<std::size_t> open_paras;
  // The fields that each open paragraph's walk has met so far.
  std::vector<FieldCode> open_fields;
  // A depth and not a flag, so that leaving a nested table does not end the outer one.
  std::size_t table_depth = 0;
  // The sum of the paragraphs' own lengths, which can exceed all_text: ten bytes inside three
  // nested paragraphs count as thirty, as each record gets its own copy.
  std::size_t text_total = 0;
};

RecordsBuilder::RecordsBuilder(std::size_t max_text) : s_(std::make_unique<State>()) {
  s_->max_text = max_text;
}

RecordsBuilder::~RecordsBuilder() = default;

void RecordsBuilder::enter(pugi::xml_node el) {
  State& s = *s_;
  switch (classify(el.name())) {
    case Kind::p:
      // The index is taken before the span is appended, so it names the new span. The same order
      // holds for runs below.
      s.open_paras.push_back(s.spans.size());
      s.open_fields.emplace_back();
      // The two zeros stand in for the ends, which leave fills in.
      s.spans.push_back({el, s.all_text.size(), 0, s.runs.size(), 0, s.table_depth > 0});
      break;
    case Kind::r:
      s.open_runs.push_back(s.runs.size());
      s.runs.push_back(el);
      s.run_has_picture.push_back(0);
      break;
    case Kind::t:
      // The text of a field's code is no text of the paragraph.
      if (s.open_fields.empty() ||
          !s.open_fields.back().hides(el, s.spans[s.open_paras.back()].p)) {
        append_leading_text(el, s.all_text);
      }
      break;
    case Kind::fld_char:
      if (!s.open_fields.empty()) {
        // The field character goes to the innermost open paragraph, so a field inside a text box
        // does not disturb the field state of the paragraph around it.
        s.open_fields.back().field_char(el.attribute("w:fldCharType").value());
      }
      break;
    case Kind::tab:
      // A tab character in a run (a w:tab of w:tabs is a tab stop).
      if (!s.open_paras.empty() && classify(el.parent().name()) == Kind::r) {
        // The tab adds no character to the text; the position is that of the text following it,
        // and a later tab overwrites it. "abc", a tab and "12" give position 3, hence "12" as the
        // text after the tab.
        s.spans[s.open_paras.back()].last_tab = s.all_text.size();
      }
      break;
    case Kind::tbl:
      ++s.table_depth;
      break;
    case Kind::picture:
      if (!s.open_runs.empty()) s.run_has_picture[s.open_runs.back()] = 1;
      break;
    case Kind::other:
      break;
  }
}

void RecordsBuilder::leave(pugi::xml_node el) {
  State& s = *s_;
  switch (classify(el.name())) {
    case Kind::p: {
      // Relies on enter and leave being balanced: the element left is the last one pushed.
      State::Span& span = s.spans[s.open_paras.back()];
      s.open_paras.pop_back();
      s.open_fields.pop_back();
      span.text_end = s.all_text.size();
      span.run_end = s.runs.size();
      s.text_total += span.text_end - span.text_begin;
      // Checked as each paragraph closes, before finish makes any copies, so deeply nested text
      // boxes cannot multiply the text in memory first.
      if (s.text_total > s.max_text) {
        throw DocumentTooLarge("document text too large: the paragraphs hold more than " +
                               std::to_string(s.max_text) +
                               " bytes of text (text boxes nested too deeply?)");
      }
      break;
    }
    case Kind::r: {
      const std::size_t idx = s.open_runs.back();
      s.open_runs.pop_back();
      // The picture mark moves outwards one run at a time, as each run is left, so it reaches
      // every enclosing run whatever the depth.
      if (s.run_has_picture[idx] && !s.open_runs.empty()) s.run_has_picture[s.open_runs.back()] = 1;
      break;
    }
    case Kind::tbl:
      --s.table_depth;
      break;
    default:
      break;
  }
}

std::vector<ParagraphRecord> RecordsBuilder::finish() {
  State& s = *s_;
  // next_plain[i]: the first run at or after i without a picture.
  std::vector<std::size_t> next_plain(s.runs.size() + 1, s.runs.size());
  // Filled from the back, since each entry may take over the next one; the extra last entry means
  // "none". Picture flags 1, 0, 1 give 1, 1, 3, 3. This makes the lookup per paragraph a single
  // step, even where nested paragraphs share runs.
  for (std::size_t i = s.runs.size(); i-- > 0;) {
    next_plain[i] = s.run_has_picture[i] ? next_plain[i + 1] : i;
  }

  std::vector<ParagraphRecord> records;
  records.reserve(s.spans.size());
  for (const State::Span& span : s.spans) {
    ParagraphRecord& rec = records.emplace_back();
    rec.text.assign(s.all_text, span.text_begin, span.text_end - span.text_begin);
    if (pugi::xml_node ppr = w_child(span.p, "w:pPr")) {
      if (pugi::xml_node ps = w_child(ppr, "w:pStyle")) rec.style = attr_opt(ps, "w:val");
      rec.pPr = ppr_to_dict(ppr);
    }
    // An index at or beyond run_end means that the paragraph has no run without a picture, and rpr
    // then stays as constructed. The run found may lack a w:rPr, which gives the same empty
    // properties.
    const std::size_t idx = next_plain[span.run_begin];
    if (idx < span.run_end) rec.rpr = rpr_to_dict(w_child(s.runs[idx], "w:rPr"));
    rec.in_table = span.in_table;
    if (span.last_tab != std::string::npos) {
      // The buffer only grows, so the tab's position is at most text_end and the length cannot
      // wrap; a tab at the very end gives an empty text.
      rec.after_tab = s.all_text.substr(span.last_tab, span.text_end - span.last_tab);
    }
  }
  return records;
}

}  // namespace detail

PageMargins margins(pugi::xml_node root) {
  PageMargins m;
  if (!root) return m;
  pugi::xml_node sect;
  walk_elements(root, [&](pugi::xml_node el) {
    if (std::strcmp(el.name(), "w:sectPr") == 0) {
      sect = el;
      return false;
    }
    return true;
  });
  // Without a section, `sect` is still a null node, and margins_of turns that into margins with
  // nothing set.
  return margins_of(sect);
}

PageMargins margins_of(pugi::xml_node sect_pr) {
  PageMargins m;
  pugi::xml_node mar = w_child(sect_pr, "w:pgMar");
  if (!mar) return m;
  m.top = attr_opt(mar, "w:top");
  m.bottom = attr_opt(mar, "w:bottom");
  m.left = attr_opt(mar, "w:left");
  m.right = attr_opt(mar, "w:right");
  m.header = attr_opt(mar, "w:header");
  m.footer = attr_opt(mar, "w:footer");
  m.gutter = attr_opt(mar, "w:gutter");
  return m;
}

TableBorders tables(pugi::xml_node root) {
  TableBorders out;
  if (!root) return out;
  // Nested tables are visited as well, and each gets an entry of its own. Only the table's own
  // w:tblPr is consulted, not its style.
  walk_elements(root, [&](pugi::xml_node tbl) {
    if (std::strcmp(tbl.name(), "w:tbl") != 0) return true;
    BorderMap b;
    pugi::xml_node borders = w_child(w_child(tbl, "w:tblPr"), "w:tblBorders");
    if (borders) {
      auto edge = [&](const char* qname) -> std::optional<std::string> {
        pugi::xml_node e = w_child(borders, qname);
        if (!e) return std::nullopt;
        pugi::xml_attribute v = non_empty_attr(e, "w:val");
        // A missing or empty w:val, "none" and "nil" all read as no border, the same as a missing
        // edge element.
        if (!v || std::strcmp(v.value(), "none") == 0 || std::strcmp(v.value(), "nil") == 0) {
          return std::nullopt;
        }
        return std::string(v.value());
      };
      b.top = edge("w:top");
      b.left = edge("w:left");
      b.bottom = edge("w:bottom");
      b.right = edge("w:right");
      b.insideH = edge("w:insideH");
      b.insideV = edge("w:insideV");
    }
    // Added even for a table without w:tblBorders, so that positions in the result match the order
    // of the tables.
    out.push_back(std::move(b));
    return true;
  });
  return out;
}

// --- JSON forms ------------------------------------------------------------

Json to_json(const RunProps& r) {
  Json j = Json::object();
  put(j, "ascii", r.ascii);
  put(j, "eastAsia", r.eastAsia);
  put(j, "hAnsi", r.hAnsi);
  put(j, "sz", r.sz);
  // Written when stated, so an explicit false appears in the JSON while an unstated bold leaves no
  // key.
  if (r.bold) j["bold"] = *r.bold;
  return j;
}

Json to_json(const ParaProps& p) {
  Json j = Json::object();
  put(j, "hangingChars", p.hangingChars);
  put(j, "leftChars", p.leftChars);
  put(j, "hanging", p.hanging);
  put(j, "left", p.left);
  put(j, "firstLineChars", p.firstLineChars);
  put(j, "firstLine", p.firstLine);
  put(j, "line", p.line);
  put(j, "before", p.before);
  put(j, "after", p.after);
  put(j, "lineRule", p.lineRule);
  put(j, "jc", p.jc);
  return j;
}

Json to_json(const StyleEntry& e) {
  // The outline level, kind, link, default flag and own properties of the entry are not part of
  // the JSON.
  Json j = Json::object();
  j["name"] = optional_text(e.name);
  j["basedOn"] = optional_text(e.basedOn);
  j["rPr"] = to_json(e.rPr);
  j["pPr"] = to_json(e.pPr);
  return j;
}

Json to_json(const StyleMap& m) {
  Json j = Json::object();
  for (const auto& [key, entry] : m) j[key ? *key : std::string("null")] = to_json(entry);
  return j;
}

Json to_json(const ParagraphRecord& r) {
  // after_tab is left out of the JSON; it is there for callers that use the record directly.
  Json j = Json::object();
  j["text"] = r.text;
  j["style"] = optional_text(r.style);
  j["rpr"] = to_json(r.rpr);
  j["pPr"] = to_json(r.pPr);
  j["in_table"] = r.in_table;
  return j;
}

Json to_json(const std::vector<ParagraphRecord>& records) {
  Json j = Json::array();
  for (const ParagraphRecord& r : records) j.push_back(to_json(r));
  return j;
}

Json to_json(const PageMargins& m) {
  Json j = Json::object();
  put(j, "top", m.top);
  put(j, "bottom", m.bottom);
  put(j, "left", m.left);
  put(j, "right", m.right);
  put(j, "header", m.header);
  put(j, "footer", m.footer);
  put(j, "gutter", m.gutter);
  return j;
}

Json to_json(const BorderMap& b) {
  Json j = Json::object();
  put(j, "top", b.top);
  put(j, "left", b.left);
  put(j, "bottom", b.bottom);
  put(j, "right", b.right);
  put(j, "insideH", b.insideH);
  put(j, "insideV", b.insideV);
  return j;
}

Json to_json(const TableBorders& t) {
  Json j = Json::array();
  // A table without borders becomes an empty object rather than being skipped, which keeps the
  // indices aligned with the tables.
  for (const BorderMap& b : t) j.push_back(to_json(b));
  return j;
}

}  // namespace dvn::docxutils
