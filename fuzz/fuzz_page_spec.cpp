// The margin parser on raw text. It never fails; every margin it reads is
// finite, and the record survives its JSON form.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dvn/base/json.hpp"
#include "dvn/core/thesis/page_spec.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const dvn::profile::PageSpec spec = dvn::thesis::parse_page_spec(text);
    for (const std::string_view key : dvn::profile::PAGE_SPEC_KEYS) {
      const std::optional<double> v = spec.get(key);
      if (v && !std::isfinite(*v)) {
        dvn::fuzz::fault("parse_page_spec: non-finite margin " + std::string(key));
      }
    }
    const dvn::base::Json json = spec.to_json();
    const std::string written = dvn::base::dump_json(json);
    if (dvn::profile::PageSpec::from_json(dvn::base::parse_json(written)) != spec) {
      dvn::fuzz::fault("parse_page_spec: the record changes through its JSON form: " + written);
    }
  } catch (...) {
    dvn::fuzz::unexpected_exception("parse_page_spec");
  }
  return 0;
}
