// The order of children in the containers that the formatting passes write
// into, as the WordprocessingML and DrawingML schemas of ECMA-376
// (transitional) declare it. Word refuses a part whose property elements
// stand out of order ("unreadable content"), so every element the program
// adds goes to its declared place: insert_ordered() and get_or_add() of
// xml.hpp read these tables, and no code path places such a child by hand.
//
// A table lists the places of a container's sequence in order. Names that
// share one place (the members of a choice that may come in any mix, such as
// w:headerReference and w:footerReference in w:sectPr) are marked `mixed`.
// OTHER_CHILDREN stands for every element that the table does not name (the
// content of w:p after its w:pPr, the blocks of w:body before its w:sectPr);
// in a table without it, an element that the table does not name (w14:*,
// mc:AlternateContent, a newer schema's element) has no place of its own:
// it keeps where it stands and never decides where a new child goes.
//
// A table governs every element of its container's name, or, when it names
// a parent, only those under such a parent: the w:rPr of a paragraph mark
// (inside w:pPr) carries its revision marks first, the w:rPr of a run or a
// style does not. The tables that name a parent come first in
// CHILD_ORDERS, and the first table that applies wins.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include <pugixml.hpp>

#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {

// One name in a container's sequence.
struct ChildSlot {
  QName name;
  // Shares the place of the slot before it.
  bool mixed = false;
};

// The sequence of one container.
struct ChildOrder {
  QName container;
  QName parent;  // empty local name: under any parent
  std::span<const ChildSlot> slots;
};

// Every element that the table does not name otherwise.
inline constexpr ChildSlot OTHER_CHILDREN{QName{}, false};

namespace schema_detail {

constexpr ChildSlot mixed(QName name) { return ChildSlot{name, true}; }

template <std::size_t N, std::size_t M>
constexpr std::array<ChildSlot, N + M> join(const std::array<ChildSlot, N>& a,
                                            const std::array<ChildSlot, M>& b) {
  std::array<ChildSlot, N + M> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = a[i];
  for (std::size_t i = 0; i < M; ++i) out[N + i] = b[i];
  return out;
}

// EG_RPrBase: the run properties of a run, a paragraph mark and a style.
inline constexpr auto RPR_BASE = std::to_array<ChildSlot>({
    {WR + "rStyle"},
    {WR + "rFonts"},
    {WR + "b"},
    {WR + "bCs"},
    {WR + "i"},
    {WR + "iCs"},
    {WR + "caps"},
    {WR + "smallCaps"},
    {WR + "strike"},
    {WR + "dstrike"},
    {WR + "outline"},
    {WR + "shadow"},
    {WR + "emboss"},
    {WR + "imprint"},
    {WR + "noProof"},
    {WR + "snapToGrid"},
    {WR + "vanish"},
    {WR + "webHidden"},
    {WR + "color"},
    {WR + "spacing"},
    {WR + "w"},
    {WR + "kern"},
    {WR + "position"},
    {WR + "sz"},
    {WR + "szCs"},
    {WR + "highlight"},
    {WR + "u"},
    {WR + "effect"},
    {WR + "bdr"},
    {WR + "shd"},
    {WR + "fitText"},
    {WR + "vertAlign"},
    {WR + "rtl"},
    {WR + "cs"},
    {WR + "em"},
    {WR + "lang"},
    {WR + "eastAsianLayout"},
    {WR + "specVanish"},
    {WR + "oMath"},
});

// CT_RPr: a run's and a style's w:rPr.
inline constexpr auto RPR = join(RPR_BASE, std::to_array<ChildSlot>({{WR + "rPrChange"}}));

// CT_ParaRPr: the w:rPr of a paragraph mark, inside w:pPr.
inline constexpr auto PARA_RPR =
    join(std::to_array<ChildSlot>({{WR + "ins"}, {WR + "del"}, {WR + "moveFrom"}, {WR + "moveTo"}}),
         RPR);

// CT_PPr: w:pPr of a paragraph, of a style, of a numbering level (the last
// two never hold w:rPr or w:sectPr).
inline constexpr auto PPR = std::to_array<ChildSlot>({
    {WR + "pStyle"},
    {WR + "keepNext"},
    {WR + "keepLines"},
    {WR + "pageBreakBefore"},
    {WR + "framePr"},
    {WR + "widowControl"},
    {WR + "numPr"},
    {WR + "suppressLineNumbers"},
    {WR + "pBdr"},
    {WR + "shd"},
    {WR + "tabs"},
    {WR + "suppressAutoHyphens"},
    {WR + "kinsoku"},
    {WR + "wordWrap"},
    {WR + "overflowPunct"},
    {WR + "topLinePunct"},
    {WR + "autoSpaceDE"},
    {WR + "autoSpaceDN"},
    {WR + "bidi"},
    {WR + "adjustRightInd"},
    {WR + "snapToGrid"},
    {WR + "spacing"},
    {WR + "ind"},
    {WR + "contextualSpacing"},
    {WR + "mirrorIndents"},
    {WR + "suppressOverlap"},
    {WR + "jc"},
    {WR + "textDirection"},
    {WR + "textAlignment"},
    {WR + "textboxTightWrap"},
    {WR + "outlineLvl"},
    {WR + "divId"},
    {WR + "cnfStyle"},
    {WR + "rPr"},
    {WR + "sectPr"},
    {WR + "pPrChange"},
});

// CT_SectPr: the header and footer references in any mix, then the rest.
inline constexpr auto SECT_PR = std::to_array<ChildSlot>({
    {WR + "headerReference"},
    mixed(WR + "footerReference"),
    {WR + "footnotePr"},
    {WR + "endnotePr"},
    {WR + "type"},
    {WR + "pgSz"},
    {WR + "pgMar"},
    {WR + "paperSrc"},
    {WR + "pgBorders"},
    {WR + "lnNumType"},
    {WR + "pgNumType"},
    {WR + "cols"},
    {WR + "formProt"},
    {WR + "vAlign"},
    {WR + "noEndnote"},
    {WR + "titlePg"},
    {WR + "textDirection"},
    {WR + "bidi"},
    {WR + "rtlGutter"},
    {WR + "docGrid"},
    {WR + "printerSettings"},
});
inline constexpr auto SECT_PR_ALL =
    join(SECT_PR, std::to_array<ChildSlot>({{WR + "sectPrChange"}}));

// CT_Style.
inline constexpr auto STYLE = std::to_array<ChildSlot>({
    {WR + "name"},          {WR + "aliases"},
    {WR + "basedOn"},       {WR + "next"},
    {WR + "link"},          {WR + "autoRedefine"},
    {WR + "hidden"},        {WR + "uiPriority"},
    {WR + "semiHidden"},    {WR + "unhideWhenUsed"},
    {WR + "qFormat"},       {WR + "locked"},
    {WR + "personal"},      {WR + "personalCompose"},
    {WR + "personalReply"}, {WR + "rsid"},
    {WR + "pPr"},           {WR + "rPr"},
    {WR + "tblPr"},         {WR + "trPr"},
    {WR + "tcPr"},          {WR + "tblStylePr"},
});

// CT_Styles, CT_DocDefaults and their two wrappers.
inline constexpr auto STYLES =
    std::to_array<ChildSlot>({{WR + "docDefaults"}, {WR + "latentStyles"}, {WR + "style"}});
inline constexpr auto DOC_DEFAULTS =
    std::to_array<ChildSlot>({{WR + "rPrDefault"}, {WR + "pPrDefault"}});
inline constexpr auto RPR_DEFAULT = std::to_array<ChildSlot>({{WR + "rPr"}});
inline constexpr auto PPR_DEFAULT = std::to_array<ChildSlot>({{WR + "pPr"}});

// CT_TblPr.
inline constexpr auto TBL_PR = std::to_array<ChildSlot>({
    {WR + "tblStyle"},
    {WR + "tblpPr"},
    {WR + "tblOverlap"},
    {WR + "bidiVisual"},
    {WR + "tblStyleRowBandSize"},
    {WR + "tblStyleColBandSize"},
    {WR + "tblW"},
    {WR + "jc"},
    {WR + "tblCellSpacing"},
    {WR + "tblInd"},
    {WR + "tblBorders"},
    {WR + "shd"},
    {WR + "tblLayout"},
    {WR + "tblCellMar"},
    {WR + "tblLook"},
    {WR + "tblCaption"},
    {WR + "tblDescription"},
    {WR + "tblPrChange"},
});

// CT_TrPr: its base properties form a choice in any mix.
inline constexpr auto TR_PR = std::to_array<ChildSlot>({
    {WR + "cnfStyle"},
    mixed(WR + "divId"),
    mixed(WR + "gridBefore"),
    mixed(WR + "gridAfter"),
    mixed(WR + "wBefore"),
    mixed(WR + "wAfter"),
    mixed(WR + "cantSplit"),
    mixed(WR + "trHeight"),
    mixed(WR + "tblHeader"),
    mixed(WR + "tblCellSpacing"),
    mixed(WR + "jc"),
    mixed(WR + "hidden"),
    {WR + "ins"},
    {WR + "del"},
    {WR + "trPrChange"},
});

// CT_TcPr: one cell-revision mark (cellIns, cellDel or cellMerge) after the
// base properties.
inline constexpr auto TC_PR = std::to_array<ChildSlot>({
    {WR + "cnfStyle"},
    {WR + "tcW"},
    {WR + "gridSpan"},
    {WR + "hMerge"},
    {WR + "vMerge"},
    {WR + "tcBorders"},
    {WR + "shd"},
    {WR + "noWrap"},
    {WR + "tcMar"},
    {WR + "textDirection"},
    {WR + "tcFitText"},
    {WR + "vAlign"},
    {WR + "hideMark"},
    {WR + "headers"},
    {WR + "cellIns"},
    mixed(WR + "cellDel"),
    mixed(WR + "cellMerge"),
    {WR + "tcPrChange"},
});

// CT_NumPr.
inline constexpr auto NUM_PR = std::to_array<ChildSlot>(
    {{WR + "ilvl"}, {WR + "numId"}, {WR + "numberingChange"}, {WR + "ins"}});

// The block containers: their properties first (w:body: its section last).
inline constexpr auto DOCUMENT = std::to_array<ChildSlot>({{WR + "background"}, {WR + "body"}});
inline constexpr auto BODY = std::to_array<ChildSlot>({OTHER_CHILDREN, {WR + "sectPr"}});
inline constexpr auto P = std::to_array<ChildSlot>({{WR + "pPr"}, OTHER_CHILDREN});
inline constexpr auto R = std::to_array<ChildSlot>({{WR + "rPr"}, OTHER_CHILDREN});
inline constexpr auto TBL =
    std::to_array<ChildSlot>({{WR + "tblPr"}, {WR + "tblGrid"}, OTHER_CHILDREN});
inline constexpr auto TR =
    std::to_array<ChildSlot>({{WR + "tblPrEx"}, {WR + "trPr"}, OTHER_CHILDREN});
inline constexpr auto TC = std::to_array<ChildSlot>({{WR + "tcPr"}, OTHER_CHILDREN});

// CT_Inline and CT_Anchor of a drawing; the wrapping of an anchor is one of
// five elements.
inline constexpr auto INLINE = std::to_array<ChildSlot>({
    {WPR + "extent"},
    {WPR + "effectExtent"},
    {WPR + "docPr"},
    {WPR + "cNvGraphicFramePr"},
    {AR + "graphic"},
});
inline constexpr auto ANCHOR = std::to_array<ChildSlot>({
    {WPR + "simplePos"},
    {WPR + "positionH"},
    {WPR + "positionV"},
    {WPR + "extent"},
    {WPR + "effectExtent"},
    {WPR + "wrapNone"},
    mixed(WPR + "wrapSquare"),
    mixed(WPR + "wrapTight"),
    mixed(WPR + "wrapThrough"),
    mixed(WPR + "wrapTopAndBottom"),
    {WPR + "docPr"},
    {WPR + "cNvGraphicFramePr"},
    {AR + "graphic"},
});

// CT_Picture, its CT_ShapeProperties (one geometry, one fill, one effect
// container) and CT_Transform2D (with the child offsets of a group's
// transform).
inline constexpr auto PIC_PIC =
    std::to_array<ChildSlot>({{PICR + "nvPicPr"}, {PICR + "blipFill"}, {PICR + "spPr"}});
inline constexpr auto SP_PR = std::to_array<ChildSlot>({
    {AR + "xfrm"},
    {AR + "custGeom"},
    mixed(AR + "prstGeom"),
    {AR + "noFill"},
    mixed(AR + "solidFill"),
    mixed(AR + "gradFill"),
    mixed(AR + "blipFill"),
    mixed(AR + "pattFill"),
    mixed(AR + "grpFill"),
    {AR + "ln"},
    {AR + "effectLst"},
    mixed(AR + "effectDag"),
    {AR + "scene3d"},
    {AR + "sp3d"},
    {AR + "extLst"},
});
inline constexpr auto XFRM =
    std::to_array<ChildSlot>({{AR + "off"}, {AR + "ext"}, {AR + "chOff"}, {AR + "chExt"}});

}  // namespace schema_detail

// Every declared order; those that name a parent first.
inline constexpr auto CHILD_ORDERS = std::to_array<ChildOrder>({
    {WR + "rPr", WR + "pPr", schema_detail::PARA_RPR},
    {WR + "rPr", {}, schema_detail::RPR},
    {WR + "pPr", {}, schema_detail::PPR},
    {WR + "sectPr", {}, schema_detail::SECT_PR_ALL},
    {WR + "style", {}, schema_detail::STYLE},
    {WR + "styles", {}, schema_detail::STYLES},
    {WR + "docDefaults", {}, schema_detail::DOC_DEFAULTS},
    {WR + "rPrDefault", {}, schema_detail::RPR_DEFAULT},
    {WR + "pPrDefault", {}, schema_detail::PPR_DEFAULT},
    {WR + "tblPr", {}, schema_detail::TBL_PR},
    {WR + "trPr", {}, schema_detail::TR_PR},
    {WR + "tcPr", {}, schema_detail::TC_PR},
    {WR + "numPr", {}, schema_detail::NUM_PR},
    {WR + "document", {}, schema_detail::DOCUMENT},
    {WR + "body", {}, schema_detail::BODY},
    {WR + "p", {}, schema_detail::P},
    {WR + "r", {}, schema_detail::R},
    {WR + "tbl", {}, schema_detail::TBL},
    {WR + "tr", {}, schema_detail::TR},
    {WR + "tc", {}, schema_detail::TC},
    {WPR + "inline", {}, schema_detail::INLINE},
    {WPR + "anchor", {}, schema_detail::ANCHOR},
    {PICR + "pic", {}, schema_detail::PIC_PIC},
    {PICR + "spPr", {}, schema_detail::SP_PR},
    {AR + "xfrm", {}, schema_detail::XFRM},
});

// The order that governs the children of `container`, or null when none
// is declared for it.
const ChildOrder* child_order(pugi::xml_node container) noexcept;

// The place of a child in `order`, counted from 0 (slots marked `mixed`
// share the place of the slot before them): that of the slot naming it,
// else that of OTHER_CHILDREN, else NO_PLACE. The orders of CHILD_ORDERS
// answer from a table sorted by local name at compile time, so that
// placing a child costs a few comparisons per sibling, not a walk along
// the order.
inline constexpr std::size_t NO_PLACE = static_cast<std::size_t>(-1);
std::size_t place_of(const ChildOrder& order, QName name) noexcept;
// The same for the element `child` (of any parent).
std::size_t place_of(const ChildOrder& order, pugi::xml_node child) noexcept;

}  // namespace dvn::docxutils
