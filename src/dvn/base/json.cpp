#include "dvn/base/json.hpp"

#include <utf8proc.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "dvn/base/pynum.hpp"
#include "dvn/base/utf8.hpp"

namespace dvn::base {

namespace {

// Nesting depth of the deepest array or object in `text`, counted on the
// raw characters (brackets inside strings do not count). Stops counting as
// soon as `limit` is passed.
int nesting_depth(std::string_view text, int limit) noexcept {
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) {
        deepest = depth;
        if (deepest > limit) return deepest;
      }
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
    }
  }
  return deepest;
}

// nlohmann's messages start with "[json.exception.parse_error.101] ".
std::string clean_message(const char* what) {
  std::string_view msg(what);
  if (!msg.empty() && msg.front() == '[') {
    const std::size_t end = msg.find("] ");
    if (end != std::string_view::npos) msg.remove_prefix(end + 2);
  }
  return std::string(msg);
}

const char kHex[] = "0123456789abcdef";

void append_hex(std::string& out, std::uint32_t value, int width) {
  for (int shift = (width - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

void check_utf8(std::string_view s) {
  if (first_invalid_utf8(s) != std::string_view::npos) {
    throw std::runtime_error("cannot write JSON: text is not valid UTF-8");
  }
}

// A JSON string as json.dumps(ensure_ascii=False) writes it.
void append_json_string(std::string& out, std::string_view s) {
  check_utf8(s);
  out += '"';
  for (const char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u";
          append_hex(out, static_cast<unsigned char>(c), 4);
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// str.isprintable() for one code point.
bool is_printable(char32_t cp) noexcept {
  if (cp == ' ') return true;
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CO:
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
    case UTF8PROC_CATEGORY_ZS:
      return false;
    default:
      return true;
  }
}

// repr(str): single quotes unless the text holds a ' and no ".
void append_python_string(std::string& out, std::string_view s) {
  const bool has_single = s.find('\'') != std::string_view::npos;
  const bool has_double = s.find('"') != std::string_view::npos;
  const char quote = has_single && !has_double ? '"' : '\'';
  out += quote;
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t start = pos;
    const char32_t cp = decode_utf8(s, pos);
    if (cp == static_cast<char32_t>(quote) || cp == '\\') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '\t') {
      out += "\\t";
    } else if (cp == '\n') {
      out += "\\n";
    } else if (cp == '\r') {
      out += "\\r";
    } else if (cp < 0x20 || cp == 0x7F) {
      out += "\\x";
      append_hex(out, cp, 2);
    } else if (cp < 0x7F) {
      out += static_cast<char>(cp);
    } else if (is_printable(cp)) {
      if (cp == 0xFFFD && pos - start == 1) {
        out += "\xEF\xBF\xBD";  // an ill-formed byte shows as U+FFFD
      } else {
        out.append(s, start, pos - start);
      }
    } else if (cp <= 0xFF) {
      out += "\\x";
      append_hex(out, cp, 2);
    } else if (cp <= 0xFFFF) {
      out += "\\u";
      append_hex(out, cp, 4);
    } else {
      out += "\\U";
      append_hex(out, cp, 8);
    }
  }
  out += quote;
}

enum class Style { kJson, kPython };

void append_scalar(std::string& out, const Json& v, Style style) {
  const bool py = style == Style::kPython;
  switch (v.type()) {
    case Json::value_t::null:
      out += py ? "None" : "null";
      break;
    case Json::value_t::boolean:
      if (v.get<bool>()) {
        out += py ? "True" : "true";
      } else {
        out += py ? "False" : "false";
      }
      break;
    case Json::value_t::number_integer:
      out += std::to_string(v.get<std::int64_t>());
      break;
    case Json::value_t::number_unsigned:
      out += std::to_string(v.get<std::uint64_t>());
      break;
    case Json::value_t::number_float: {
      const double x = v.get<double>();
      if (!py && !std::isfinite(x)) {
        // json.dumps writes the JavaScript names.
        out += std::isnan(x) ? "NaN" : (x < 0 ? "-Infinity" : "Infinity");
      } else {
        out += float_repr(x);
      }
      break;
    }
    case Json::value_t::string:
      if (py) {
        append_python_string(out, v.get_ref<const std::string&>());
      } else {
        append_json_string(out, v.get_ref<const std::string&>());
      }
      break;
    default:
      throw std::runtime_error("cannot write a binary or discarded JSON value");
  }
}

// Writes `root` without recursion. indent < 0: one line with ", " and ": ";
// otherwise a line per item indented by `indent` blanks per level.
std::string write_value(const Json& root, int indent, Style style) {
  struct Frame {
    const Json* node;
    Json::const_iterator it;
    bool first;
  };
  const bool pretty = indent >= 0;
  const char* item_sep = pretty ? "," : ", ";
  std::string out;
  std::vector<Frame> stack;

  auto newline = [&](std::size_t depth) {
    out += '\n';
    out.append(depth * static_cast<std::size_t>(indent), ' ');
  };
  // Writes a scalar or an empty container, or opens a container.
  auto open = [&](const Json& v) {
    if (v.is_object() || v.is_array()) {
      const bool obj = v.is_object();
      if (v.empty()) {
        out += obj ? "{}" : "[]";
        return;
      }
      out += obj ? '{' : '[';
      stack.push_back(Frame{&v, v.cbegin(), true});
      return;
    }
    append_scalar(out, v, style);
  };

  open(root);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.it == top.node->cend()) {
      const bool obj = top.node->is_object();
      stack.pop_back();
      if (pretty) newline(stack.size());
      out += obj ? '}' : ']';
      continue;
    }
    if (!top.first) out += item_sep;
    top.first = false;
    if (pretty) newline(stack.size());
    if (top.node->is_object()) {
      if (style == Style::kPython) {
        append_python_string(out, top.it.key());
      } else {
        append_json_string(out, top.it.key());
      }
      out += ": ";
    }
    const Json& child = top.it.value();
    ++top.it;  // before open() may grow the stack and move `top`
    open(child);
  }
  return out;
}

}  // namespace

Json parse_json(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    throw JsonError("invalid JSON: unexpected UTF-8 byte-order mark");
  }
  if (nesting_depth(text, kMaxJsonDepth) > kMaxJsonDepth) {
    throw JsonError("invalid JSON: nested deeper than " + std::to_string(kMaxJsonDepth) +
                    " levels");
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    throw JsonError("invalid JSON: " + clean_message(e.what()));
  }
}

std::string dump_json(const Json& value, int indent) {
  return write_value(value, indent, Style::kJson);
}

bool truthy(const Json& value) noexcept {
  switch (value.type()) {
    case Json::value_t::boolean:
      return value.get<bool>();
    case Json::value_t::number_integer:
      return value.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
      return value.get<std::uint64_t>() != 0;
    case Json::value_t::number_float:
      return value.get<double>() != 0.0;  // NaN is true, as in Python
    case Json::value_t::string:
      return !value.get_ref<const std::string&>().empty();
    case Json::value_t::array:
    case Json::value_t::object:
    case Json::value_t::binary:
      return !value.empty();
    default:
      return false;
  }
}

std::optional<double> json_number(const Json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return py_float(value.get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<std::int64_t> json_int(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_integer:
      return value.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
      const auto u = value.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
      }
      return static_cast<std::int64_t>(u);
    }
    case Json::value_t::number_float: {
      const double x = value.get<double>();
      if (!std::isfinite(x) || std::trunc(x) != x) return std::nullopt;
      if (x >= 9223372036854775808.0 || x < -9223372036854775808.0) return std::nullopt;
      return static_cast<std::int64_t>(x);
    }
    case Json::value_t::string:
      return py_int(value.get_ref<const std::string&>());
    default:
      return std::nullopt;
  }
}

const Json* json_get(const Json& value, std::string_view key) noexcept {
  if (!value.is_object()) return nullptr;
  for (const auto& [k, v] : value.get_ref<const Json::object_t&>()) {
    if (k == key) return &v;
  }
  return nullptr;
}

std::optional<std::string> json_text(const Json& value, std::string_view key) {
  const Json* member = json_get(value, key);
  if (member == nullptr || !member->is_string()) return std::nullopt;
  return member->get<std::string>();
}

std::string json_as_python_text(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  return write_value(value, -1, Style::kPython);
}

Json to_json(const OrderedCounter<std::string>& counts) {
  Json out = Json::object();
  for (const auto& [key, count] : counts) out[key] = count;
  return out;
}

}  // namespace dvn::base
