// The walk along w:basedOn chains, each style visited once.
//
// A style's chain is the style itself, then the style it is based on, and
// so on, up to a style without a base, a base the styles part lacks, or a
// style met before (a loop). A hostile styles part holds a chain of
// thousands of styles, each based on the one before; a reader that walks
// the whole chain of every style it meets costs the square of the chain's
// length (a search of the styles per link, its cube). ChainSearch answers
// "the first style along this style's chain that passes a test" once per
// style, so that asking it of every style costs the number of styles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dvn::docxutils {

// How many w:basedOn links the chain walks of this process have followed
// (ChainSearch, StyleMap), for the tests and benchmarks that hold a reading
// to linear cost. Safe from any thread.
std::uint64_t style_links_followed() noexcept;

// Adds `links` to style_links_followed().
void count_style_links(std::size_t links) noexcept;

// The first style along each style's chain that passes a test, worked out
// once per style. Styles are numbered 0 to count - 1; `base(i)` is the
// number of the style that style i is based on, or a negative number
// without one (no base, or one the part lacks); `passes(i)` is the test.
// The same base and test go with one search: each answer is kept.
class ChainSearch {
 public:
  static constexpr std::int32_t NONE = -1;

  ChainSearch() = default;
  explicit ChainSearch(std::size_t count) : memo_(count, UNKNOWN) {}

  std::size_t size() const noexcept { return memo_.size(); }

  // The number of the first style along the chain of `start` that passes,
  // or NONE: no style of the chain passes (a loop closes it first, or it
  // ends). Each style is tested and followed to its base once, whatever
  // the number of askings.
  template <class Base, class Passes>
  std::int32_t first(std::int32_t start, const Base& base, const Passes& passes) {
    std::int32_t answer = NONE;
    std::size_t links = 0;
    way_.clear();
    for (std::int32_t i = start; i >= 0 && static_cast<std::size_t>(i) < memo_.size();) {
      std::int32_t& known = memo_[static_cast<std::size_t>(i)];
      if (known != UNKNOWN) {
        // A style of this walk (a loop: none of the way passes) or one
        // answered before.
        if (known != VISITING) answer = known;
        break;
      }
      if (passes(i)) {
        answer = known = i;
        break;
      }
      known = VISITING;
      way_.push_back(i);
      i = base(i);
      ++links;
    }
    for (const std::int32_t k : way_) memo_[static_cast<std::size_t>(k)] = answer;
    count_style_links(links);
    return answer;
  }

 private:
  static constexpr std::int32_t UNKNOWN = -2;
  static constexpr std::int32_t VISITING = -3;

  std::vector<std::int32_t> memo_;
  std::vector<std::int32_t> way_;
};

}  // namespace dvn::docxutils
