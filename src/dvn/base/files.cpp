#include "dvn/base/files.hpp"

#include <stdexcept>

namespace dvn::base {

std::string read_file(const std::filesystem::path&) { return {}; }
void write_file_atomic(const std::filesystem::path&, std::string_view) {}
std::filesystem::path make_temp_beside(const std::filesystem::path& path) { return path; }
std::filesystem::path private_temp_dir() { return {}; }
std::filesystem::path make_private_temp_subdir(std::string_view) { return {}; }
void remove_tree_quietly(const std::filesystem::path&) noexcept {}
bool same_file(const std::filesystem::path&, const std::filesystem::path&) { return false; }

}  // namespace dvn::base
