// The `dump` node lines.
#include "engine/core/dump.h"

#include "engine/core/node.h"
#include "engine/core/transition.h"
#include "engine/trace/trace.h"

namespace lv {

// Turns a node tree into trace lines in pre-order. dumpTree picks the root, dumpNode emits a
// parent before recursing into its children with depth + 1, and dumpLine writes the common fields
// first and lets the node append its own last.
std::string dumpLine(const Node& n, int depth) {
    using trace::number;
    std::string s = std::to_string(depth);
    s += ' ';
    s += n.typeName();
    s += " z=" + std::to_string(n.getLocalZOrder());
    s += " tag=" + std::to_string(n.getTag());
    s += " pos=(" + number(n.getPositionX()) + "," + number(n.getPositionY()) + ")";
    s += " scale=(" + number(n.getScaleX()) + "," + number(n.getScaleY()) + ")";
    s += " rot=" + number(n.getRotation());
    s += " opacity=" + std::to_string(int(n.getOpacity()));
    s += n.isVisible() ? " visible=1" : " visible=0";
    s += " actions=" + std::to_string(n.getNumberOfRunningActions());
    if (!n.getName().empty()) s += " name=" + trace::quote(n.getName());
    n.appendDumpFields(s);
    return s;
}

namespace {
void dumpNode(const Node& n, int depth) {
    trace::emit("node", dumpLine(n, depth));
    for (const Node* child : n.getChildren()) dumpNode(*child, depth + 1);
}
}  // namespace

void dumpTree(const Node& root) {
    // A fade that has no incoming scene fails this test and is dumped as an ordinary root.
    // Otherwise the incoming scene takes depth 0 and the fade itself gets no line.
    if (const auto* t = dynamic_cast<const TransitionFade*>(&root); t && t->getIncoming()) {
        dumpNode(*t->getIncoming(), 0);
        return;
    }
    dumpNode(root, 0);
}

}  // namespace lv
