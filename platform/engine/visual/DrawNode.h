#pragma once
// Shapes drawn in code (masks, stencils, debug lines), kept as geometry in node
// coordinates so that tests and captures can read them back.
#include <vector>
#include "base/Types.h"
#include "scene/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    struct Shape {
        enum class Kind { POLYGON, SEGMENT, DOT, LINE };
        Kind kind = Kind::POLYGON;
        std::vector<Vec2> points; // polygon corners, segment/line ends, dot centre
        Color4F fillColor;        // polygon fill, segment, dot and line colour
        float borderWidth = 0;    // polygon border
        Color4F borderColor;
        float radius = 0;         // segment half width, dot radius
    };

    static DrawNode* create(float defaultLineWidth = 2);
    bool init() override;

    void drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPolygon(const Vec2* verts, int count, const Color4F& color);
    void drawPoly(const Vec2* verts, unsigned int count, bool closePolygon, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    // Outline of the rectangle spanned by two corners.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Circles as polygons of `segments` corners.
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4F& color);
    void clear();

    const std::vector<Shape>& getShapes() const { return _shapes; }
    void setLineWidth(float width) { _lineWidth = width; }
    float getLineWidth() const { return _lineWidth; }
    // Colour at a point of the node (later shapes over earlier ones); transparent when none.
    Color4F colorAt(const Vec2& local) const;
    std::string getDescription() const override;

protected:
    DrawNode() = default;
    float _lineWidth = 2;
    std::vector<Shape> _shapes;
};

} // namespace engine
