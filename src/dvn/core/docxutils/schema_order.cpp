#include "dvn/core/docxutils/schema_order.hpp"

namespace dvn::docxutils {

const ChildOrder* child_order(pugi::xml_node container) noexcept {
  for (const ChildOrder& order : CHILD_ORDERS) {
    if (!is(container, order.container)) continue;
    if (!order.parent.local.empty() && !is(container.parent(), order.parent)) continue;
    return &order;
  }
  return nullptr;
}

}  // namespace dvn::docxutils
