/*
 * Holds one process-wide atomic count of style links, which each walk raises once with its total
 * and readers load at any time.
 */
#include "dvn/core/docxutils/style_chain.hpp"

#include <atomic>

namespace dvn::docxutils {
namespace {

// The links followed, for style_links_followed().
std::atomic<std::uint64_t> g_style_links{0};

}  // namespace

std::uint64_t style_links_followed() noexcept { return g_style_links.load(); }

void count_style_links(std::size_t links) noexcept {
  if (links != 0) g_style_links.fetch_add(links, std::memory_order_relaxed);
}

}  // namespace dvn::docxutils
