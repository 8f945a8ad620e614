// Answers the toolkit's message boxes and the main window's message dialogs
// as they open, while it lives, with the answers queued in it in turn, and
// keeps what each one said. A message box takes its button's name ("ok",
// "yes", "no"), a message dialog its button's label ("完成"); once the queue
// is empty, boxes take "ok" and dialogs "完成". What each said is its text as
// the code wrote it, before its lines were broken. Window thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "dvn/gui/text_wrap.hpp"
#include "dvn/gui/tk/interp.hpp"
#include "dvn/gui/tk/obj.hpp"
#include "dvn/gui/tk/screenshot.hpp"

namespace dvn::testing {

class BoxAnswerer {
 public:
  struct Seen {
    std::string title, text;
  };

  explicit BoxAnswerer(gui::tk::Interp& tk, std::deque<std::string> queued = {})
      : answers(std::move(queued)), tk_(tk) {
    schedule();
  }
  ~BoxAnswerer() { tk_.cancel(timer_); }
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

  std::deque<std::string> answers;
  std::vector<Seen> seen;
  // When set, each message dialog is saved as a screenshot before it is
  // answered: this path with "_<n>.png" (n counting from 1) in place of
  // nothing.
  std::filesystem::path shots;

  // The titles seen, in order.
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const Seen& s : seen) out.push_back(s.title);
    return out;
  }

 private:
  std::string text(const gui::tk::Words& words) { return tk_.call(words).text(); }

  std::string next(const char* otherwise) {
    if (answers.empty()) return otherwise;
    std::string a = answers.front();
    answers.pop_front();
    return a;
  }

  // A box or dialog only gets here once it waits for the user: both are
  // built without serving timers.
  void tick() {
    const std::string box = ".__tk__messagebox";
    if (text({"winfo", "exists", box}) == "1") {
      seen.push_back(
          {text({"wm", "title", box}), gui::as_written(text({box + ".msg", "cget", "-text"}))});
      tk_.call({box + "." + next("ok"), "invoke"});
    }
    for (const std::string& w : gui::tk::Obj(tk_.call({"winfo", "children", "."})).elements()) {
      if (text({"winfo", "exists", w + ".buttons"}) != "1" ||
          text({"winfo", "exists", w + ".body.text"}) != "1")
        continue;
      seen.push_back(
          {text({"wm", "title", w}), gui::as_written(text({w + ".body.text", "cget", "-text"}))});
      if (!shots.empty()) {
        tk_.call({"update"});
        gui::tk::save_window_png(tk_, w,
                                 shots.string() + "_" + std::to_string(++shot_count_) + ".png");
      }
      const std::string label = next("完成");
      for (const std::string& b :
           gui::tk::Obj(tk_.call({"winfo", "children", w + ".buttons"})).elements()) {
        if (text({b, "cget", "-text"}) == label) {
          tk_.call({b, "invoke"});
          break;
        }
      }
    }
    schedule();
  }

  void schedule() {
    timer_ = tk_.after(20, "", [this] { tick(); });
  }

  gui::tk::Interp& tk_;
  std::uint64_t timer_ = 0;
  int shot_count_ = 0;
};

}  // namespace dvn::testing
