#include "gdiplus/brush.h"

namespace Gdiplus {

Status Brush::Fail(Status status) const {
    if (status != Ok) m_lastStatus = status;
    return status;
}

Status Brush::GetLastStatus() const {
    const Status status = m_lastStatus;
    m_lastStatus = Ok;
    return status;
}

Status SolidBrush::GetColor(Color* color) const {
    if (!color) return Fail(InvalidParameter);
    *color = m_color;
    return Ok;
}

Status SolidBrush::SetColor(const Color& color) {
    m_color = color;
    return Ok;
}

} // namespace Gdiplus
