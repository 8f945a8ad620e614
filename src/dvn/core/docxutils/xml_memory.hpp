// The memory of pugixml's trees. pugixml keeps the nodes, attributes and
// strings of a tree in pages of some 32 KiB, which it takes from the C
// heap as it needs them and gives back when the tree goes. A corrected
// part makes thousands of new nodes, so a fix run takes megabytes of new
// pages; the C heap hands the top of those back to the system when the
// tree goes, and the next tree touches fresh memory again, page fault by
// page fault (these cost more than making the nodes themselves). The pool
// here keeps the pages of trees that are gone, up to a bound, and hands
// them to the next tree.
//
// Internal to the XML layer (xml*.cpp); the rest of the program includes
// xml.hpp, and its main functions memory_policy.hpp, which installs what is
// here.
#pragma once

#include <cstddef>

namespace dvn::docxutils::xml_detail {

// Makes pugixml take its memory through the pool. Called before a tree is
// first made (by use_program_memory_policy); later calls do nothing. Thread
// safe. In a build with AddressSanitizer pugixml keeps the C heap, so that
// a use of a freed node is still caught.
void use_page_pool() noexcept;

// Makes the C heap keep the memory that the program frees, up to a bound,
// for its next use instead of handing it back to the system at once. The
// large blocks of a run (the text of a part read for parsing, its copy
// that pugixml parses, the serialised pieces of a corrected part, the list
// of changes) are freed when the run ends, and by default the C heap gives
// them back, so that the next run over the same thesis touches fresh
// memory again, page by page: a fix run spent a fifth of its time so.
// Called, as use_page_pool(), before a tree is first made; later calls do
// nothing. Only where the C library is glibc, and not in a build with
// AddressSanitizer, which keeps the heap itself.
void keep_freed_heap() noexcept;

// What the pool holds now, in bytes (for tests and benchmarks).
std::size_t pooled_bytes() noexcept;

}  // namespace dvn::docxutils::xml_detail
