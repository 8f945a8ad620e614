// How a program of this project holds the memory of its XML trees: what
// the main function of every program calls, beside base::use_utf8_console.
#pragma once

namespace dvn::docxutils {

// Sets the memory policy of the program's XML trees and of its C heap:
// pugixml takes the pages of its trees from a pool that keeps the pages of
// trees that are gone for the next tree, and, where the C library is
// glibc, the C heap keeps the large blocks that a run frees for the next
// run instead of handing them back to the system (a repeated fix run over
// the same thesis spent a fifth of its time faulting them in again).
//
// Call it first in main, before any XML tree is made: a tree made before
// would be freed through the pool, which did not give it its memory.
// Later calls do nothing; thread safe. A program that does not call it
// works the same, with pugixml's default allocator and the default C heap,
// only slower over repeated runs. In a build with AddressSanitizer it
// does nothing, so that a use of a freed node is still caught.
void use_program_memory_policy() noexcept;

}  // namespace dvn::docxutils
