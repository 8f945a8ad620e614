// Paragraph records made from texts alone, for checks that read only text.
#pragma once

#include <string>
#include <vector>

#include "dvn/core/docxutils/records.hpp"

namespace dvn::testing {

inline std::vector<docxutils::ParagraphRecord> records(const std::vector<std::string>& texts) {
  std::vector<docxutils::ParagraphRecord> out;
  out.reserve(texts.size());
  for (const std::string& t : texts) {
    docxutils::ParagraphRecord r;
    r.text = t;
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace dvn::testing
