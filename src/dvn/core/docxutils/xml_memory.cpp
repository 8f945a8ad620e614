#include "dvn/core/docxutils/xml_memory.hpp"

#include "dvn/core/docxutils/memory_policy.hpp"

#include <array>
#include <cstdlib>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <pugixml.hpp>

namespace dvn::docxutils::xml_detail {
namespace {

// Every block carries its size class in a header in front of what pugixml
// sees; the header keeps pugixml's memory aligned as malloc's is.
constexpr std::size_t kHeader = alignof(std::max_align_t) > 16 ? alignof(std::max_align_t) : 16;

// Pooled sizes: the pages (pugixml's standard page, and the pages of
// strings too long for it), in classes of 1 KiB. Smaller and larger
// blocks (a part's text copied for parsing) stay with the C heap, which
// serves them well.
constexpr std::size_t kClassBytes = 1024;
constexpr std::size_t kMinPooled = 16 * 1024;
constexpr std::size_t kMaxPooled = 64 * 1024;
constexpr std::size_t kClasses = kMaxPooled / kClassBytes + 1;
constexpr std::size_t kNotPooled = 0;

// More than a long thesis needs for its parts and their corrections; what
// comes back beyond it goes to the C heap.
constexpr std::size_t kPoolLimit = 64 * 1024 * 1024;

// A pooled block while it waits: its first word links to the next one.
struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex mutex;
  std::array<FreeBlock*, kClasses> free{};
  std::size_t bytes = 0;
};

Pool& pool() {
  // Never destroyed: a tree that lives in a static may go after it.
  static Pool* const p = new Pool;
  return *p;
}

std::size_t class_of(std::size_t size) noexcept {
  if (size < kMinPooled || size > kMaxPooled) return kNotPooled;
  return (size + kClassBytes - 1) / kClassBytes;
}

std::size_t& class_in_header(void* ptr) noexcept {
  return *reinterpret_cast<std::size_t*>(static_cast<char*>(ptr) - kHeader);
}

[[maybe_unused]] void* take(std::size_t size) {
  const std::size_t cls = class_of(size);
  if (cls != kNotPooled) {
    Pool& p = pool();
    const std::lock_guard lock(p.mutex);
    if (FreeBlock* b = p.free[cls]) {
      p.free[cls] = b->next;
      p.bytes -= cls * kClassBytes;
      return b;
    }
  }
  const std::size_t bytes = cls != kNotPooled ? cls * kClassBytes : size;
  char* block = static_cast<char*>(std::malloc(kHeader + bytes));
  if (block == nullptr) return nullptr;
  void* ptr = block + kHeader;
  class_in_header(ptr) = cls;
  return ptr;
}

[[maybe_unused]] void give_back(void* ptr) {
  if (ptr == nullptr) return;
  const std::size_t cls = class_in_header(ptr);
  if (cls != kNotPooled) {
    Pool& p = pool();
    const std::lock_guard lock(p.mutex);
    if (p.bytes + cls * kClassBytes <= kPoolLimit) {
      FreeBlock* b = static_cast<FreeBlock*>(ptr);
      b->next = p.free[cls];
      p.free[cls] = b;
      p.bytes += cls * kClassBytes;
      return;
    }
  }
  std::free(static_cast<char*>(ptr) - kHeader);
}

}  // namespace

void use_page_pool() noexcept {
#if !defined(__SANITIZE_ADDRESS__)
  static const bool installed = [] {
    pugi::set_memory_management_functions(take, give_back);
    return true;
  }();
  (void)installed;
#endif
}

void keep_freed_heap() noexcept {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  static const bool set = [] {
    // Blocks up to the first size come from the heap rather than from
    // mappings of their own, which go back to the system when freed; up to
    // the second, free memory at the top of the heap stays with the
    // program (the pool's bound: more than a long thesis needs). Setting
    // either turns off glibc's own rule for both, which raises them only
    // after memory has gone back to the system.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kPoolLimit));
    return true;
  }();
  (void)set;
#endif
}

std::size_t pooled_bytes() noexcept {
  Pool& p = pool();
  const std::lock_guard lock(p.mutex);
  return p.bytes;
}

}  // namespace dvn::docxutils::xml_detail

namespace dvn::docxutils {

void use_program_memory_policy() noexcept {
  xml_detail::use_page_pool();
  xml_detail::keep_freed_heap();
}

}  // namespace dvn::docxutils
