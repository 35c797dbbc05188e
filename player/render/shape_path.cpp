#include "render/shape_path.h"

#include <map>

namespace nlx::render {

namespace {

// Edges for one style; the style group counts how often new styles were declared, since
// indexes restart with every new style list.
struct StyleEdges {
  int group = 0;
  uint32_t index = 0;
  std::vector<PathEdge> edges;
};

StyleEdges& edgesFor(std::vector<StyleEdges>& all, int group, uint32_t index) {
  for (auto& s : all)
    if (s.group == group && s.index == index) return s;
  all.push_back(StyleEdges{group, index, {}});
  return all.back();
}

// Joins a fill's edges into closed contours: the edges of one fill come in any order, so
// each contour follows end point to start point until it returns.
std::vector<PathFigure> fillFigures(const std::vector<PathEdge>& edges) {
  std::vector<PathFigure> figures;
  std::multimap<PathPoint, size_t> byStart;
  for (size_t i = 0; i < edges.size(); ++i) byStart.emplace(edges[i].from, i);
  std::vector<bool> used(edges.size(), false);
  for (size_t first = 0; first < edges.size(); ++first) {
    if (used[first]) continue;
    PathFigure& figure = figures.emplace_back();
    size_t at = first;
    while (true) {
      used[at] = true;
      figure.push_back(edges[at]);
      if (edges[at].to == edges[first].from) break;
      auto [lo, hi] = byStart.equal_range(edges[at].to);
      size_t next = edges.size();
      for (auto it = lo; it != hi; ++it)
        if (!used[it->second]) {
          next = it->second;
          break;
        }
      if (next == edges.size()) break;
      at = next;
    }
  }
  return figures;
}

// A line's edges in drawing order, a new run wherever the pen jumped.
std::vector<PathFigure> lineFigures(const std::vector<PathEdge>& edges) {
  std::vector<PathFigure> figures;
  for (size_t i = 0; i < edges.size(); ++i) {
    if (i == 0 || !(edges[i - 1].to == edges[i].from)) figures.emplace_back();
    figures.back().push_back(edges[i]);
  }
  return figures;
}

}  // namespace

std::vector<StylePath> buildShapePaths(const swf::Shape& shape) {
  std::vector<std::vector<swf::FillStyle>> fillGroups{shape.fillStyles};
  std::vector<std::vector<swf::LineStyle>> lineGroups{shape.lineStyles};
  std::vector<StyleEdges> fills, lines;
  int group = 0;
  uint32_t fill0 = 0, fill1 = 0, line = 0;
  PathPoint at;
  for (const swf::ShapeRecord& r : shape.records) {
    if (r.kind == swf::ShapeRecord::Kind::StyleChange) {
      if (r.hasNewStyles) {
        fillGroups.push_back(r.newFillStyles);
        lineGroups.push_back(r.newLineStyles);
        ++group;
        fill0 = fill1 = line = 0;
      }
      if (r.moveX) at.x = *r.moveX;
      if (r.moveY) at.y = *r.moveY;
      if (r.fillStyle0) fill0 = *r.fillStyle0;
      if (r.fillStyle1) fill1 = *r.fillStyle1;
      if (r.lineStyle) line = *r.lineStyle;
      continue;
    }
    PathEdge e;
    e.from = at;
    if (r.kind == swf::ShapeRecord::Kind::StraightEdge) {
      e.to = PathPoint{at.x + r.dx, at.y + r.dy};
      e.control = e.to;
    } else {
      e.curved = true;
      e.control = PathPoint{at.x + r.dx, at.y + r.dy};
      e.to = PathPoint{e.control.x + r.anchorDx, e.control.y + r.anchorDy};
    }
    at = e.to;
    // Fill 1 lies on the edge's right in drawing order, fill 0 on its left: reversing
    // fill-0 edges makes every fill's contours run the same way.
    if (fill1) edgesFor(fills, group, fill1).edges.push_back(e);
    if (fill0) edgesFor(fills, group, fill0).edges.push_back(e.reversed());
    if (line) edgesFor(lines, group, line).edges.push_back(e);
  }
  std::vector<StylePath> paths;
  for (auto& f : fills) {
    const auto& styles = fillGroups[f.group];
    if (f.index == 0 || f.index > styles.size()) continue;
    StylePath path;
    path.figures = fillFigures(f.edges);
    path.fill = styles[f.index - 1];
    paths.push_back(std::move(path));
  }
  for (auto& l : lines) {
    const auto& styles = lineGroups[l.group];
    if (l.index == 0 || l.index > styles.size()) continue;
    StylePath path;
    path.figures = lineFigures(l.edges);
    path.line = styles[l.index - 1];
    path.stroke = true;
    paths.push_back(std::move(path));
  }
  return paths;
}

}  // namespace nlx::render
