#include "controls/JoyKeyUI.h"

#include <gdiplus.h>

#include <cmath>
#include <vector>

#include "controls/CurveGeometry.h"

using namespace DuiLib;
using Gdiplus::PointF;

namespace {

const double kAngle30 = 0.5235987666666667;
const double kAngle60 = 1.0471975333333334;

struct KeyTypeName {
    const wchar_t* name;
    int type;
};

const KeyTypeName kKeyTypes[] = {
    {L"key_Home", JoyKey_Home},
    {L"key_Select", JoyKey_Select},
    {L"key_Start", JoyKey_Start},
    {L"key_Capture", JoyKey_Capture},
    {L"key_ABXY", JoyKey_ABXY},
    {L"Key_DPAD_UP", JoyKey_DpadUp},
    {L"Key_DPAD_DOWN", JoyKey_DpadDown},
    {L"Key_DPAD_LEFT", JoyKey_DpadLeft},
    {L"Key_DPAD_RIGHT", JoyKey_DpadRight},
    {L"key_Dummy_Circle", JoyKey_DummyCircle},
    {L"key_Thumb", JoyKey_Thumb},
    {L"key_Fn", JoyKey_Fn},
    {L"key_FnTriangle", JoyKey_FnTriangle},
    {L"key_L1", JoyKey_L1},
    {L"key_R1", JoyKey_R1},
    {L"key_L2", JoyKey_L2},
    {L"key_R2", JoyKey_R2},
    {L"key_L3", JoyKey_L3},
    {L"key_R3", JoyKey_R3},
    {L"key_M1", JoyKey_M1},
    {L"key_M2", JoyKey_M2},
    {L"key_M3", JoyKey_M3},
    {L"key_M4", JoyKey_M4},
    {L"key_Turbo", JoyKey_Turbo},
    {L"key_Keymap", JoyKey_Keymap},
    {L"key_Macromap", JoyKey_Macromap},
    {L"key_Config", JoyKey_Config},
};

void Polygon(Gdiplus::GraphicsPath& path, const std::vector<PointF>& p) {
    for (size_t i = 1; i < p.size(); ++i)
        path.AddLine(p[i - 1], p[i]);
    path.CloseFigure();
}

// Straight segments from each point to the next, left open: a fill closes them by itself.
void Segments(Gdiplus::GraphicsPath& path, const std::vector<PointF>& p) {
    for (size_t i = 1; i < p.size(); ++i)
        path.AddLine(p[i - 1], p[i]);
}

} // namespace

CJoyKeyUI::CJoyKeyUI() = default;
CJoyKeyUI::~CJoyKeyUI() = default;

LPCTSTR CJoyKeyUI::GetClass() const {
    return L"JoyKeyUI";
}

LPVOID CJoyKeyUI::GetInterface(LPCTSTR name) {
    if (curve::SameName(name, L"JoyKey")) return this;
    return CControlUI::GetInterface(name);
}

void CJoyKeyUI::SetEnabled(bool enabled) {
    if (!enabled) {
        m_bTested = 0;
        m_nState = StateNormal;
    }
    CControlUI::SetEnabled(enabled);
}

void CJoyKeyUI::SetKeyPushed(bool pushed) {
    if (pushed) {
        m_nState = StatePushed;
        m_bTested = 1;
    } else {
        m_nState = m_bTested ? StateTested : StateNormal;
    }
    Invalidate();
}

void CJoyKeyUI::SetThumbPosition(short x, short y) {
    m_thumbX = x;
    m_thumbY = y;
    Invalidate();
}

void CJoyKeyUI::ResetKeyState() {
    // A reset key has not been tested, so it shows as not tested.
    m_bTested = 0;
    m_nState = StateNormal;
}

DWORD CJoyKeyUI::GetFillColor() const {
    switch (m_nState) {
    case StatePushed:
        return m_dwPushingColor;
    case StateTested:
        return m_dwTestOKColor;
    default:
        return m_dwNormalColor;
    }
}

int CJoyKeyUI::GetPointRadius() const {
    return Scale(m_nPointRadius);
}

POINT CJoyKeyUI::GetDotPosition() const {
    const int half = (m_rcItem.right - m_rcItem.left) / 2;
    const float k = float(double(float(half)) / 32767.0);
    const int r = GetPointRadius();
    const int x = m_rcItem.left + half - r + int(float(m_thumbX) * k);
    const int y = m_rcItem.top + half - r + int(float(-m_thumbY) * k);
    return POINT{short(x), short(y)};
}

void CJoyKeyUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    struct ColourAttr {
        const wchar_t* name;
        DWORD* target;
    };
    const ColourAttr colours[] = {
        {L"Key_Thumb_Point_Circle_Color", &m_dwThumbCircleColor},
        {L"Key_Thumb_Point_Center_Color", &m_dwThumbCenterColor},
        {L"Key_Thumb_Point_Static_Color", &m_dwThumbStaticColor},
        {L"Key_Thumb_Point_Move_Color", &m_dwThumbMoveColor},
        {L"Key_Normal_Color", &m_dwNormalColor},
        {L"Key_Pushing_Color", &m_dwPushingColor},
        {L"Key_TestOK_Color", &m_dwTestOKColor},
        {L"Key_Border_Color", &m_dwBorderColor},
        {L"Key_Border_Circle_Color", &m_dwBorderCircleColor},
    };
    if (curve::SameName(name, L"key_type")) {
        for (const KeyTypeName& k : kKeyTypes)
            if (curve::SameName(value, k.name)) m_nKeyType = k.type;
        return;
    }
    if (curve::SameName(name, L"Key_Thumb_Have_Center_Point"))
        m_bHaveCenterPoint = curve::IsTrue(value);
    else if (curve::SameName(name, L"Key_Thumb_Have_Circle"))
        m_bHaveCircle = curve::IsTrue(value);
    else if (curve::SameName(name, L"Key_Thumb_Point_Radius"))
        m_nPointRadius = curve::ParseInt(value);
    else {
        for (const ColourAttr& c : colours)
            if (curve::SameName(name, c.name)) {
                *c.target = curve::ParseColor(value);
                return;
            }
        CControlUI::SetAttribute(name, value);
    }
}

bool CJoyKeyUI::BuildOutline(Gdiplus::GraphicsPath& path, bool& roundJoins) const {
    const float L = float(m_rcItem.left), T = float(m_rcItem.top), R = float(m_rcItem.right),
                B = float(m_rcItem.bottom);
    const int wi = m_rcItem.right - m_rcItem.left, hi = m_rcItem.bottom - m_rcItem.top;
    const float w = float(wi), h = float(hi);
    const float t30 = float(std::tan(kAngle30));
    const double t60 = std::tan(kAngle60);
    // Corner sizes of the rounded blocks follow the window's scale.
    const float k = curve::ScaleFactor(*this);
    const float c8 = 8 * k, c9 = 9 * k, c10 = 10 * k, c16 = 16 * k, c18 = 18 * k;
    roundJoins = false;
    switch (m_nKeyType) {
    case JoyKey_Home: {
        roundJoins = true;
        const double cx = m_rcItem.left + wi / 2, cy = m_rcItem.top + hi / 2;
        const int rho = int((wi / 2) / std::cos(kAngle30));
        std::vector<PointF> p;
        for (int i = 0; i < 6; ++i) {
            const double a = -1.5707963 + i * 6.2831852 / 6;
            p.emplace_back(float(int(cx + rho * std::cos(a))), float(int(cy + rho * std::sin(a))));
        }
        Polygon(path, p);
        return true;
    }
    case JoyKey_DpadUp:
        Segments(path,
                 {{L, T}, {R, T}, {R, B - t30 * w / 2}, {R - w / 2, B}, {L, B - t30 * w / 2}, {L, T - 1}});
        return true;
    case JoyKey_DpadDown:
        Segments(path, {{L, T + t30 * w / 2},
                        {L + w / 2, T},
                        {R, T + t30 * w / 2},
                        {R, B},
                        {L, B},
                        {L, T + t30 * w / 2 - 1}});
        return true;
    case JoyKey_DpadLeft:
        Segments(path,
                 {{L, T}, {R - t30 * h / 2, T}, {R, T + h / 2}, {R - t30 * h / 2, B}, {L, B}, {L, T - 1}});
        return true;
    case JoyKey_DpadRight:
        Segments(
            path,
            {{L, T + h / 2}, {L + t30 * h / 2, T}, {R, T}, {R, B}, {L + t30 * h / 2, B}, {L, T + h / 2 - 1}});
        return true;
    case JoyKey_Fn: {
        const float rho = float(hi / 2);
        path.AddLine(L + rho, T, L + w - rho, T);
        path.AddArc(L + w - 2 * rho, T, 2 * rho, 2 * rho, 270, 180);
        path.AddLine(L + w - rho, T + h - 1, L + rho, T + h - 1);
        path.AddArc(L, T + h - 2 * rho - 1, 2 * rho, 2 * rho, 90, 180);
        return true;
    }
    case JoyKey_FnTriangle:
        roundJoins = true;
        Polygon(path, {{L + float(wi / 2), T}, {L, T + w}, {L + w, T + w}});
        return true;
    case JoyKey_L1:
        path.AddArc(L, T, h, h, 270, -180);
        Segments(path, {{L + float(hi / 2), B}, {R, B}, {R, T}, {L + float(hi / 2), T}});
        return true;
    case JoyKey_R1:
        path.AddArc(R - h, T, h, h, 270, 180);
        Segments(path, {{R - float(hi / 2), B}, {L, B}, {L, T}, {R - float(hi / 2), T}});
        return true;
    case JoyKey_L2:
    case JoyKey_R2:
        path.AddArc(L, T, w, w, 0, -180);
        Segments(path, {{L, T + float(wi / 2)}, {L, B}, {R, B}, {R, T + float(wi / 2)}});
        return true;
    case JoyKey_M1:
    case JoyKey_M2:
        path.AddLine(L + c8, T, R - c8, T);
        path.AddArc(R - c18, T, c18, c18, 270, 90);
        path.AddLine(R, T + c8, R, B - c8);
        path.AddArc(R - c18, B - c18, c18, c18, 0, 90);
        path.AddLine(R - c10, B, L + c8, B);
        path.AddArc(L, B - c18, c18, c18, 90, 90);
        path.AddLine(L, B - c8, L, T + c8);
        path.AddArc(L, T, c18, c18, 180, 90);
        return true;
    case JoyKey_M3: {
        roundJoins = true;
        const float s = float(int((h - c18) * t30));
        path.AddLine(L + c8, T, R - c8 - s, T);
        path.AddArc(R - c18 - s, T, c18, c18, 270, 78);
        path.AddLine(R - s + 1, T + c9, R, B - c8);
        path.AddArc(R - c16, B - c16, c16, c16, 12, 78);
        path.AddLine(R - c10, B, L + c8, B);
        path.AddArc(L, B - c18, c18, c18, 90, 90);
        path.AddLine(L, B - c8, L, T + c8);
        path.AddArc(L, T, c18, c18, 180, 90);
        return true;
    }
    case JoyKey_M4: {
        roundJoins = true;
        const float s = float(int((h - c18) * t30));
        path.AddLine(L + s + c8, T, R - c8, T);
        path.AddArc(R - c18, T, c18, c18, 270, 90);
        path.AddLine(R, T + c9, R, B - c8);
        path.AddArc(R - c16, B - c16, c16, c16, 0, 90);
        path.AddLine(R - c10, B, L + c8, B);
        path.AddArc(L, B - c18, c18, c18, 102, 78);
        path.AddLine(L, B - c9, L + s, T + c9);
        path.AddArc(L + s + 1, T, c18, c18, 192, 78);
        return true;
    }
    case JoyKey_Turbo:
        roundJoins = true;
        Polygon(path, {{L, T}, {R, T}, {R, B}, {float(int(L + h / t60)), B}});
        return true;
    case JoyKey_Keymap:
    case JoyKey_Macromap:
        roundJoins = true;
        Polygon(path, {{L, T}, {R, T}, {R, B}, {L, B}});
        return true;
    case JoyKey_Config:
        roundJoins = true;
        Polygon(path, {{L, T}, {R, T}, {float(int(R - h / t60)), B}, {L, B}});
        return true;
    default:
        return false;
    }
}

void CJoyKeyUI::PaintCircleKey(Gdiplus::Graphics& g) {
    const int L = m_rcItem.left, T = m_rcItem.top;
    const int w = m_rcItem.right - L, h = m_rcItem.bottom - T;
    const float width = 3 * curve::ScaleFactor(*this);
    Gdiplus::SolidBrush fill{Gdiplus::Color(GetFillColor())};
    g.FillEllipse(&fill, L, T, w, w);
    Gdiplus::Pen border(Gdiplus::Color(m_dwBorderColor), width);
    g.DrawEllipse(&border, L, T, w, h);
}

void CJoyKeyUI::PaintThumb(Gdiplus::Graphics& g) {
    const int L = m_rcItem.left, T = m_rcItem.top, R = m_rcItem.right, B = m_rcItem.bottom;
    const int w = R - L, h = B - T;
    const int r = GetPointRadius();
    if (m_bHaveCircle) {
        Gdiplus::Pen circle(Gdiplus::Color(m_dwThumbCircleColor), 3 * curve::ScaleFactor(*this));
        g.DrawEllipse(&circle, L, T, w, h);
    }
    const int cxp = L + w / 2 - r, cyp = T + w / 2 - r;
    if (m_bHaveCenterPoint) {
        Gdiplus::SolidBrush centre{Gdiplus::Color(m_dwThumbCenterColor)};
        g.FillEllipse(&centre, cxp, cyp, 2 * r, 2 * r);
    }
    const POINT dot = GetDotPosition();
    DWORD colour = 0;
    if (dot.x == cxp && dot.y == cyp)
        colour = m_dwThumbStaticColor;
    else if (dot.x >= L - r && dot.x <= R + r && dot.y >= T - r && dot.y <= B + r)
        colour = m_dwThumbMoveColor;
    else
        return;
    Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
    g.FillEllipse(&brush, int(dot.x), int(dot.y), 2 * r, 2 * r);
}

void CJoyKeyUI::PaintStatusImage(HDC hDC) {
    Gdiplus::Graphics g(hDC);
    if (g.GetLastStatus() != Gdiplus::Ok) return;
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    switch (m_nKeyType) {
    case JoyKey_Select:
    case JoyKey_Start:
    case JoyKey_Capture:
    case JoyKey_ABXY:
    case JoyKey_L3:
    case JoyKey_R3:
        PaintCircleKey(g);
        return;
    case JoyKey_DummyCircle: {
        Gdiplus::Pen pen(Gdiplus::Color(m_dwBorderCircleColor), 3 * curve::ScaleFactor(*this));
        g.DrawEllipse(&pen, int(m_rcItem.left), int(m_rcItem.top), GetWidth(), GetHeight());
        return;
    }
    case JoyKey_Thumb:
        PaintThumb(g);
        return;
    default:
        break;
    }
    Gdiplus::GraphicsPath path;
    bool roundJoins = false;
    if (!BuildOutline(path, roundJoins)) return;
    Gdiplus::SolidBrush fill{Gdiplus::Color(GetFillColor())};
    g.FillPath(&fill, &path);
    Gdiplus::Pen border(Gdiplus::Color(m_dwBorderColor | 0xFF000000), 3 * curve::ScaleFactor(*this));
    if (roundJoins) border.SetLineJoin(Gdiplus::LineJoinRound);
    g.DrawPath(&border, &path);
}
