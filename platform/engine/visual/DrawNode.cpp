/*
 * Records shapes instead of rendering them, and answers what colour they give at a point. The draw
 * calls end in a stored polygon, segment, line or dot; outlines of rectangles and circles are
 * broken into lines, solid ones become polygons. colorAt goes through the list in the order of the
 * calls, so later shapes cover earlier ones until clear empties it.
 */
#include "visual/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

namespace {

bool insidePolygon(const std::vector<Vec2>& poly, const Vec2& p) {
    bool inside = false;
    // Starting j at the last point includes the closing edge. An empty polygon never enters the
    // loop.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2& a = poly[i];
        const Vec2& b = poly[j];
        // Counts the edges to the right of the point; an odd number means inside. In a square from
        // 0 to 4, the point (1, 2) has only the edge at x = 4 to its right, so it is inside. Level
        // edges fail the first test, which also keeps the division from meeting zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

float distanceToSegment(const Vec2& p, const Vec2& a, const Vec2& b) {
    Vec2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    // Position of the nearest point along the segment, 0 at a and 1 at b. For a segment from (0,
    // 0) to (10, 0) and the point (13, 4), 1.3 is cut to 1 and the distance is 5. When both ends
    // coincide it is the distance to a.
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
    t = std::clamp(t, 0.f, 1.f);
    return p.distance(a + ab * t);
}

std::vector<Vec2> circlePoints(const Vec2& c, float radius, float angle, unsigned int segments) {
    std::vector<Vec2> pts;
    // Fewer than 3 points would enclose nothing; this also means callers may read the first point
    // without checking.
    segments = std::max(3u, segments);
    for (unsigned int i = 0; i < segments; ++i) {
        // The angle is in radians and places the first point. The last point does not repeat the
        // first, as the callers close the ring.
        float a = angle + 2 * static_cast<float>(M_PI) * i / segments;
        pts.emplace_back(c.x + radius * std::cos(a), c.y + radius * std::sin(a));
    }
    return pts;
}

} // namespace

DrawNode* DrawNode::create(float defaultLineWidth) {
    auto* d = new (std::nothrow) DrawNode();
    if (d && d->init()) {
        d->_lineWidth = defaultLineWidth;
        d->autorelease();
        return d;
    }
    delete d;
    return nullptr;
}

bool DrawNode::init() { return Node::init(); }

void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!verts || count < 1) return;
    Shape s;
    s.kind = Shape::Kind::POLYGON;
    // The points are copied, so the caller's array need not outlive the call.
    s.points.assign(verts, verts + count);
    s.fillColor = fillColor;
    s.borderWidth = std::max(0.f, borderWidth);
    s.borderColor = borderColor;
    _shapes.push_back(std::move(s));
}

void DrawNode::drawSolidPolygon(const Vec2* verts, int count, const Color4F& color) {
    // A border width of 0 makes colorAt skip the border test.
    drawPolygon(verts, count, color, 0, Color4F(0, 0, 0, 0));
}

void DrawNode::drawPoly(const Vec2* verts, unsigned int count, bool closePolygon, const Color4F& color) {
    if (!verts || count < 2) return;
    // Four points give three lines, and closing adds the fourth.
    for (unsigned int i = 0; i + 1 < count; ++i) drawLine(verts[i], verts[i + 1], color);
    if (closePolygon) drawLine(verts[count - 1], verts[0], color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Shape s;
    s.kind = Shape::Kind::SEGMENT;
    s.points = {from, to};
    s.fillColor = color;
    s.radius = radius;
    _shapes.push_back(std::move(s));
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Shape s;
    s.kind = Shape::Kind::LINE;
    s.points = {origin, destination};
    s.fillColor = color;
    // Half the width, because colorAt measures from the centre line: a width of 2 reaches 1 to
    // each side.
    s.radius = _lineWidth / 2;
    _shapes.push_back(std::move(s));
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    Shape s;
    s.kind = Shape::Kind::DOT;
    s.points = {pos};
    s.fillColor = color;
    s.radius = radius;
    _shapes.push_back(std::move(s));
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The corners go round the rectangle in order, so any two opposite corners will do.
    Vec2 pts[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawPoly(pts, 4, true, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 pts[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawSolidPolygon(pts, 4, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                          const Color4F& color) {
    auto pts = circlePoints(center, radius, angle, segments);
    drawPoly(pts.data(), static_cast<unsigned int>(pts.size()), true, color);
    // Joins the point at the given angle to the centre.
    if (drawLineToCenter) drawLine(pts[0], center, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    auto pts = circlePoints(center, radius, angle, segments);
    drawSolidPolygon(pts.data(), static_cast<int>(pts.size()), color);
}

void DrawNode::clear() { _shapes.clear(); }

Color4F DrawNode::colorAt(const Vec2& p) const {
    Color4F out(0, 0, 0, 0);
    for (const auto& s : _shapes) {
        bool hit = false;
        Color4F c = s.fillColor;
        switch (s.kind) {
        case Shape::Kind::POLYGON:
            if (s.borderWidth > 0) {
                // The border is tested before the fill and reaches its full width to both sides of
                // each edge. The remainder wraps the last point back to the first.
                for (std::size_t i = 0; i < s.points.size() && !hit; ++i)
                    hit = distanceToSegment(p, s.points[i], s.points[(i + 1) % s.points.size()]) <= s.borderWidth;
                if (hit) c = s.borderColor;
            }
            // One or two points have no area, so such a polygon can show only its border.
            if (!hit && s.points.size() >= 3) hit = insidePolygon(s.points, p);
            break;
        case Shape::Kind::SEGMENT:
        case Shape::Kind::LINE:
            // The minimum of 0.5 keeps a line of no width one unit wide, so that sampling at pixel
            // centres still finds it. Dots have no such minimum.
            hit = distanceToSegment(p, s.points[0], s.points[1]) <= std::max(0.5f, s.radius);
            break;
        case Shape::Kind::DOT:
            hit = p.distance(s.points[0]) <= s.radius;
            break;
        }
        // Shapes replace each other without blending: half-transparent blue over opaque red gives
        // half-transparent blue. A fully transparent hit leaves the earlier colour in place.
        if (hit && c.a > 0) out = c;
    }
    return out;
}

std::string DrawNode::getDescription() const {
    return "<DrawNode | " + std::to_string(_shapes.size()) + " shapes>";
}

} // namespace engine
