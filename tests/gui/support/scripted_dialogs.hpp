// File dialogs that give the answers queued in them, in turn, and keep what
// they were asked: the main window's tests put them in place of the
// toolkit's choosers. An unexpected dialog fails the test and is cancelled.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dvn/gui/file_dialogs.hpp"

namespace dvn::testing {

class ScriptedDialogs : public gui::FileDialogs {
 public:
  struct Asked {
    std::string parent, title;
    std::vector<std::pair<std::string, std::string>> types;
    // Save dialogs only.
    std::string initial_file;
    std::optional<std::string> initial_dir;
    std::string default_ext;
  };
  std::deque<std::optional<std::string>> answers;
  std::vector<Asked> asked;
  // Called as each dialog opens, before it answers.
  std::function<void()> on_ask;

  std::optional<std::string> open_file(std::string_view parent, std::string_view title,
                                       std::span<const gui::FileType> types) override {
    Asked a{std::string(parent), std::string(title), {}, {}, {}, {}};
    for (const gui::FileType& t : types) a.types.emplace_back(t.label, t.patterns);
    return answer(std::move(a));
  }

  std::optional<std::string> save_file(std::string_view parent,
                                       const gui::SaveRequest& request) override {
    Asked a{std::string(parent),  std::string(request.title), {},
            request.initial_file, request.initial_dir,        std::string(request.default_ext)};
    for (const gui::FileType& t : request.types) a.types.emplace_back(t.label, t.patterns);
    return answer(std::move(a));
  }

 private:
  std::optional<std::string> answer(Asked a) {
    const std::string title = a.title;
    asked.push_back(std::move(a));
    if (on_ask) on_ask();
    if (answers.empty()) {
      ADD_FAILURE() << "a dialog nobody expected: " << title;
      return std::nullopt;
    }
    auto next = answers.front();
    answers.pop_front();
    return next;
  }
};

}  // namespace dvn::testing
