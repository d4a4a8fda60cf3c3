// The `dump` trace lines: one `node` line per node of a tree, depth first in drawing order:
// `node DEPTH Class z=Z tag=T pos=(X,Y) scale=(SX,SY) rot=R opacity=O visible=0|1 actions=N`
// then `name="…"` when named and whatever fields the node's class appends.
#pragma once

#include <string>

namespace lv {

class Node;

// The line of one node, without the time stamp and kind.
std::string dumpLine(const Node& node, int depth);
// Writes the whole tree (a fade dumps its incoming scene).
void dumpTree(const Node& root);

}  // namespace lv
