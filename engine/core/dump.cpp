// The `dump` node lines.
#include "engine/core/dump.h"

#include <charconv>

#include "engine/core/node.h"
#include "engine/core/transition.h"
#include "engine/trace/trace.h"

namespace lv {

namespace {

// Whole numbers appended without a string of their own: a storm's dumps are a hundred thousand
// lines.
template <typename Int>
void appendInt(std::string& s, Int value) {
    char buf[24];
    s.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void appendLine(std::string& s, const Node& n, int depth) {
    using trace::number;
    appendInt(s, depth);
    s += ' ';
    s += n.typeName();
    s += " z=";
    appendInt(s, n.getLocalZOrder());
    s += " tag=";
    appendInt(s, n.getTag());
    s.append(" pos=(").append(number(n.getPositionX())).append(",");
    s.append(number(n.getPositionY())).append(")");
    s.append(" scale=(").append(number(n.getScaleX())).append(",");
    s.append(number(n.getScaleY())).append(")");
    s.append(" rot=").append(number(n.getRotation()));
    s += " opacity=";
    appendInt(s, int(n.getOpacity()));
    s += n.isVisible() ? " visible=1" : " visible=0";
    s += " actions=";
    appendInt(s, n.getNumberOfRunningActions());
    if (!n.getName().empty()) s.append(" name=").append(trace::quote(n.getName()));
    n.appendDumpFields(s);
}

// One line's text a node, made in the same string: the tree is written without a string of
// its own for each line.
void dumpNode(std::string& line, const Node& n, int depth) {
    line.clear();
    appendLine(line, n, depth);
    trace::emit("node", line);
    for (const Node* child : n.getChildren()) dumpNode(line, *child, depth + 1);
}

}  // namespace

std::string dumpLine(const Node& n, int depth) {
    std::string s;
    appendLine(s, n, depth);
    return s;
}

void dumpTree(const Node& root) {
    const trace::Block buffered;
    std::string line;
    line.reserve(256);
    const auto* t = dynamic_cast<const TransitionFade*>(&root);
    dumpNode(line, t && t->getIncoming() ? *t->getIncoming() : root, 0);
}

}  // namespace lv
