#pragma once
// Brushes fill shapes; the brush type tells the graphics object how.
#include "gdiplus/types.h"

namespace Gdiplus {

class Brush {
public:
    virtual ~Brush() = default;
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;

    BrushType GetType() const { return m_type; }
    // The last failure since the previous call, then Ok again.
    Status GetLastStatus() const;

protected:
    explicit Brush(BrushType type) : m_type(type) {}
    Status Fail(Status status) const;

private:
    BrushType m_type;
    mutable Status m_lastStatus = Ok;
};

// One colour; its alpha blends the fill over what is there.
class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color) : Brush(BrushTypeSolidColor), m_color(color) {}

    Status GetColor(Color* color) const;
    Status SetColor(const Color& color);

private:
    Color m_color;
};

} // namespace Gdiplus
