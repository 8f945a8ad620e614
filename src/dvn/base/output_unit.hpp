// Outputs that stand or fall together, such as a corrected copy and the
// report that describes it: each is written complete to a temporary file
// beside its place, and only when all are complete are they put in place,
// so that no report ever stands beside a copy it does not describe.
//
//   OutputUnit unit;
//   const auto copy = unit.stage(copy_path);      // write the copy there
//   const auto report = unit.stage(report_path);  // write the report there
//   unit.commit();
//
// The temporaries are registered (base/temporaries.hpp): a signal removes
// them. A unit that ends without commit() removes them too.
#pragma once

#include <filesystem>
#include <vector>

namespace dvn::base {

class OutputUnit {
 public:
  OutputUnit() = default;
  OutputUnit(const OutputUnit&) = delete;
  OutputUnit& operator=(const OutputUnit&) = delete;
  // Without a completed commit(): removes the temporaries.
  ~OutputUnit();

  // A new, empty temporary file beside the output `path` (output_target:
  // a link is followed, a folder, device or unwritable place refused), for
  // the caller to write complete; commit() puts it in place. Throws what
  // output_target and make_temp_beside throw (a missing folder among
  // them); nothing is left then.
  std::filesystem::path stage(const std::filesystem::path& path);

  // Puts the outputs in place: first removes the file that stands at the
  // place of every output but the first (an older report, which would
  // describe the older copy), then renames each temporary into place in the
  // order staged (commit_temp_file: flushed, the permission bits of the
  // file replaced). On a failure the outputs it had put in place are
  // removed with the temporaries, and the error is thrown
  // (base::OutputError naming the output). Called once.
  void commit();

 private:
  struct Output {
    std::filesystem::path temp;
    std::filesystem::path target;
  };
  std::vector<Output> outputs_;
  bool committed_ = false;
};

}  // namespace dvn::base
