// Numbering definitions and the paragraphs numbered by them, with the
// label Word shows before each: the cases of the list labels' reader and
// of the fix that writes them as text.
//
// The ids of the definitions, list instances and styles differ from case
// to case, so that the cases can stand in one document side by side.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dvn::testing::list_cases {

// No label (not numbered, or the label is not certain).
inline constexpr const char* NONE = nullptr;

struct ListCase {
  const char* name;
  // w:abstractNum and w:num elements of the numbering part; w:style
  // elements of the styles part.
  std::string abstracts;
  std::string nums;
  std::string styles;
  // The content of each paragraph's w:pPr, in order.
  std::vector<std::string> pprs;
  // The label and its suffix of each paragraph, or NONE.
  std::vector<const char*> labels;
  // The paragraphs' numbering comes from their style chain.
  bool from_style = false;
  // LibreOffice shows these labels as Word does (it ignores w:isLgl and a
  // w:lvlRestart of 0).
  bool libreoffice_agrees = true;
};

inline std::string lvl(int ilvl, const std::string& fmt, const std::string& text,
                       const std::string& extra = "", const std::string& start = "1") {
  return "<w:lvl w:ilvl=\"" + std::to_string(ilvl) + "\">" +
         (start.empty() ? std::string() : "<w:start w:val=\"" + start + "\"/>") +
         "<w:numFmt w:val=\"" + fmt + "\"/><w:lvlText w:val=\"" + text + "\"/>" + extra +
         "</w:lvl>";
}

inline std::string abstract_num(int id, const std::string& levels, const std::string& extra = "") {
  return "<w:abstractNum w:abstractNumId=\"" + std::to_string(id) + "\">" + extra + levels +
         "</w:abstractNum>";
}

inline std::string num(int id, int abstract_id, const std::string& overrides = "") {
  return "<w:num w:numId=\"" + std::to_string(id) + "\"><w:abstractNumId w:val=\"" +
         std::to_string(abstract_id) + "\"/>" + overrides + "</w:num>";
}

// The w:abstractNum and w:num elements of lists 1 to 9, each of its own
// definition: 1 to 8 decimal 「N.」 with a tab after the label, 9 「（N）」
// with a space.
inline std::string decimal_lists() {
  std::string abstracts;
  std::string nums;
  for (int i = 1; i <= 9; ++i) {
    abstracts += abstract_num(i, i == 9 ? lvl(0, "decimal", "（%1）", "<w:suff w:val=\"space\"/>")
                                        : lvl(0, "decimal", "%1."));
    nums += num(i, i);
  }
  return abstracts + nums;
}

// The w:numPr of a paragraph or style: its level (none: not stated) and
// its list (none: not stated).
inline std::string num_pr(std::optional<int> num_id, std::optional<int> ilvl = 0) {
  std::string out = "<w:numPr>";
  if (ilvl) out += "<w:ilvl w:val=\"" + std::to_string(*ilvl) + "\"/>";
  if (num_id) out += "<w:numId w:val=\"" + std::to_string(*num_id) + "\"/>";
  return out + "</w:numPr>";
}

inline std::string style_ppr(const std::string& style_id, const std::string& rest = "") {
  return "<w:pStyle w:val=\"" + style_id + "\"/>" + rest;
}

inline std::string para_style(const std::string& id, const std::string& inner) {
  return "<w:style w:type=\"paragraph\" w:styleId=\"" + id + "\"><w:name w:val=\"" + id + "\"/>" +
         inner + "</w:style>";
}

inline std::vector<ListCase> cases() {
  const std::string space = "<w:suff w:val=\"space\"/>";
  const std::string nothing = "<w:suff w:val=\"nothing\"/>";
  return {
      {"decimal, a higher level restarts the lower one",
       abstract_num(1, lvl(0, "decimal", "%1.") + lvl(1, "decimal", "%2)")),
       num(10, 1),
       "",
       {num_pr(10, 0), num_pr(10, 1), num_pr(10, 1), num_pr(10, 0), num_pr(10, 1)},
       {"1.\t", "1)\t", "2)\t", "2.\t", "1)\t"}},
      {"（%1） with a blank after it; no w:ilvl is level 0",
       abstract_num(2, lvl(0, "decimal", "（%1）", space)),
       num(20, 2),
       "",
       {num_pr(20, 0), num_pr(20, std::nullopt), num_pr(20, 0)},
       {"（1） ", "（2） ", "（3） "}},
      {"%1.%2 in two levels, nothing after the second",
       abstract_num(3, lvl(0, "decimal", "%1.") + lvl(1, "decimal", "%1.%2", nothing)),
       num(30, 3),
       "",
       {num_pr(30, 0), num_pr(30, 1), num_pr(30, 1), num_pr(30, 0), num_pr(30, 1)},
       {"1.\t", "1.1", "1.2", "2.\t", "2.1"}},
      {"start 5",
       abstract_num(4, lvl(0, "decimal", "%1.", "", "5")),
       num(40, 4),
       "",
       {num_pr(40), num_pr(40)},
       {"5.\t", "6.\t"}},
      {"an override restarts its instance, the others count on",
       abstract_num(5, lvl(0, "decimal", "%1.")),
       num(50, 5) +
           num(51, 5,
               "<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"1\"/></w:lvlOverride>") +
           num(52, 5),
       "",
       {num_pr(50), num_pr(50), num_pr(51), num_pr(51), num_pr(52), num_pr(50)},
       {"1.\t", "2.\t", "1.\t", "2.\t", "3.\t", "4.\t"}},
      {"chineseCounting 第%1章 from ten",
       abstract_num(6, lvl(0, "chineseCounting", "第%1章", space, "10")),
       num(60, 6),
       "",
       {num_pr(60), num_pr(60)},
       {"第十章 ", "第十一章 "}},
      {"circled numbers",
       abstract_num(7, lvl(0, "decimalEnclosedCircle", "%1")),
       num(70, 7),
       "",
       {num_pr(70), num_pr(70)},
       {"①\t", "②\t"}},
      {"upper roman from three",
       abstract_num(8, lvl(0, "upperRoman", "%1.", "", "3")),
       num(80, 8),
       "",
       {num_pr(80), num_pr(80)},
       {"III.\t", "IV.\t"}},
      {"a Unicode bullet is written",
       abstract_num(9, lvl(0, "bullet", "•",
                           "<w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/></w:rPr>")),
       num(90, 9),
       "",
       {num_pr(90), num_pr(90)},
       {"•\t", "•\t"}},
      {"a bullet of the Symbol font stays numbering",
       abstract_num(10, lvl(0, "bullet", "&#xF0B7;",
                            "<w:rPr><w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\" "
                            "w:hint=\"default\"/></w:rPr>")),
       num(100, 10),
       "",
       {num_pr(100), num_pr(100)},
       {NONE, NONE}},
      {"an unknown format stays numbering",
       abstract_num(11, lvl(0, "ordinalText", "%1")),
       num(110, 11),
       "",
       {num_pr(110), num_pr(110)},
       {NONE, NONE}},
      {"a paragraph in a numbered list style with w:ilvl only",
       abstract_num(12, lvl(0, "decimal", "%1.")),
       num(120, 12),
       para_style("NumList", "<w:pPr>" + num_pr(120, std::nullopt) + "</w:pPr>"),
       {style_ppr("NumList", num_pr(std::nullopt, 0)),
        style_ppr("NumList", num_pr(std::nullopt, 0))},
       {"1.\t", "2.\t"},
       true},
  };
}

// Cases that LibreOffice shows otherwise, or that only the reader's test
// looks at.
inline std::vector<ListCase> reader_cases() {
  return {
      {"w:isLgl shows the chapter's number in digits",
       abstract_num(13,
                    lvl(0, "chineseCounting", "第%1章") + lvl(1, "decimal", "%1.%2", "<w:isLgl/>")),
       num(130, 13),
       "",
       {num_pr(130, 0), num_pr(130, 1), num_pr(130, 1)},
       {"第一章\t", "1.1\t", "1.2\t"},
       false,
       false},
      {"a w:lvlRestart of 0 never restarts",
       abstract_num(14, lvl(0, "decimal", "%1.") +
                            lvl(1, "lowerLetter", "%2.", "<w:lvlRestart w:val=\"0\"/>")),
       num(140, 14),
       "",
       {num_pr(140, 0), num_pr(140, 1), num_pr(140, 0), num_pr(140, 1)},
       {"1.\t", "a.\t", "2.\t", "b.\t"},
       false,
       false},
      {"w:lvlRestart 1: the third level restarts after the first only",
       abstract_num(15, lvl(0, "decimal", "%1.") + lvl(1, "decimal", "%1.%2") +
                            lvl(2, "lowerLetter", "%3)", "<w:lvlRestart w:val=\"1\"/>")),
       num(150, 15),
       "",
       {num_pr(150, 0), num_pr(150, 2), num_pr(150, 1), num_pr(150, 2), num_pr(150, 0),
        num_pr(150, 2)},
       {"1.\t", "a)\t", "1.1\t", "b)\t", "2.\t", "a)\t"},
       false,
       false},
      {"a w:numStyleLink numbers by the numbering style's list",
       abstract_num(16, lvl(0, "decimal", "%1)"), "<w:styleLink w:val=\"OutlineList\"/>") +
           abstract_num(17, "", "<w:numStyleLink w:val=\"OutlineList\"/>"),
       num(160, 16) + num(161, 17),
       "<w:style w:type=\"numbering\" w:styleId=\"OutlineList\"><w:pPr>" +
           num_pr(160, std::nullopt) + "</w:pPr></w:style>",
       {num_pr(161), num_pr(160), num_pr(161)},
       {"1)\t", "2)\t", "3)\t"}},
      {"broken references, a missing start and a missing level stay numbering",
       abstract_num(18, lvl(0, "decimal", "%1.") + lvl(1, "decimal", "%2.", "", "")) +
           abstract_num(22, lvl(0, "decimal", "%1.")),
       num(180, 18) + num(181, 99) + num(220, 22),
       "",
       {num_pr(999), num_pr(181), num_pr(180, 0), num_pr(180, 1), num_pr(180, 0), num_pr(220, 3),
        num_pr(220, 0)},
       // Once a paragraph of a list cannot be counted, nothing after it is
       // certain.
       {NONE, NONE, "1.\t", NONE, NONE, NONE, NONE}},
      {"a level shown before its parent was counted",
       abstract_num(19, lvl(0, "decimal", "%1.") + lvl(1, "decimal", "%1.%2")),
       num(190, 19),
       "",
       {num_pr(190, 1), num_pr(190, 0), num_pr(190, 1)},
       {NONE, "1.\t", "1.1\t"}},
      {"numId 0, and no numbering at all",
       abstract_num(20, lvl(0, "decimal", "%1.")),
       num(200, 20),
       "",
       {num_pr(0), "", num_pr(200)},
       {NONE, NONE, "1.\t"}},
      {"numbering through the base style, the level its own",
       abstract_num(21, lvl(0, "decimal", "%1") + lvl(1, "decimal", "%1.%2")),
       num(210, 21),
       para_style("H1", "<w:pPr>" + num_pr(210, std::nullopt) + "</w:pPr>") +
           para_style("H2",
                      "<w:basedOn w:val=\"H1\"/><w:pPr>" + num_pr(std::nullopt, 1) + "</w:pPr>") +
           para_style("H1x", "<w:basedOn w:val=\"H1\"/>"),
       {style_ppr("H1x"), style_ppr("H2"), style_ppr("H2"), style_ppr("H1")},
       {"1\t", "1.1\t", "1.2\t", "2\t"},
       true},
  };
}

}  // namespace dvn::testing::list_cases
