// The global z of drawing: the z at which the renderer queues what is drawn now. The scene-graph
// walk (Node::visit) sets it to each node's own global z around that node's draw(), so whatever
// a node draws queues at its z; the renderer (engine/render) reads it for every command. It lives
// in core because core walks the tree through a renderer whose type it does not know.
#pragma once

namespace lv {

// 0 until set; shared by every renderer (one draws at a time, on the one thread).
float currentGlobalZ();
void setCurrentGlobalZ(float z);

}  // namespace lv
