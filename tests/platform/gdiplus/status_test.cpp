// Failure paths: a graphics object without a usable DC, bad arguments, and start-up.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gdiplus.h"
#include "skinkit/dc.h"
#include "win32/errors.h"

using namespace Gdiplus;

namespace {

bool Untouched(const platform::gdi::ImageDC& canvas, DWORD argb) {
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.PixelAt(x, y) != argb) return false;
    return true;
}

// Every drawing call once, with good arguments.
std::vector<Status> DrawEverything(Graphics& g) {
    Pen pen(Color(0xFF000000), 2.0f);
    SolidBrush brush(Color(0xFFFF0000));
    GraphicsPath path;
    path.AddLine(0, 0, 20, 20);
    path.AddArc(0, 0, 20, 20, 0.0f, 90.0f);
    const Point triangle[3] = {Point(0, 0), Point(20, 0), Point(0, 20)};
    return {
        g.SetSmoothingMode(SmoothingModeAntiAlias),
        g.DrawLine(&pen, 0, 0, 20, 20),
        g.DrawBezier(&pen, Point(0, 0), Point(5, 20), Point(15, 20), Point(20, 0)),
        g.DrawEllipse(&pen, 0, 0, 20, 20),
        g.FillEllipse(&brush, 0, 0, 20, 20),
        g.FillRectangle(&brush, 0, 0, 20, 20),
        g.DrawPolygon(&pen, triangle, 3),
        g.FillPolygon(&brush, triangle, 3),
        g.DrawPath(&pen, &path),
        g.FillPath(&brush, &path),
    };
}

TEST(GraphicsWithoutDC, FailsEveryCallAndChangesNothing) {
    platform::gdi::ImageDC canvas(24, 24);
    canvas.Clear(0xFF336699);
    // A second DC on the same pixels, deleted before use: drawing through it would show on the canvas.
    HDC stale = platform::gdi::CreateSurfaceDC(canvas.surface());
    ASSERT_NE(stale, nullptr);
    ASSERT_TRUE(platform::gdi::DeleteSurfaceDC(stale));
    int notADC = 0;
    struct Case {
        const char* name;
        HDC hdc;
    };
    const Case cases[] = {{"null", nullptr}, {"deleted", stale}, {"foreign", reinterpret_cast<HDC>(&notADC)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawRecording recording;
        SetLastError(0);
        Graphics g(c.hdc);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
        EXPECT_EQ(g.GetLastStatus(), Win32Error);
        EXPECT_EQ(g.GetLastStatus(), Win32Error); // the failure does not wear off
        EXPECT_EQ(g.GetSmoothingMode(), SmoothingModeInvalid);
        for (Status status : DrawEverything(g))
            EXPECT_EQ(status, Win32Error);
        // Bad arguments on a failed object still report the DC.
        EXPECT_EQ(g.DrawLine(static_cast<const Pen*>(nullptr), 0, 0, 1, 1), Win32Error);
        EXPECT_TRUE(recording.records.empty());
        EXPECT_TRUE(Untouched(canvas, 0xFF336699));
    }
}

TEST(GraphicsWithoutDC, ADCDeletedUnderALiveObjectFailsItsLaterCalls) {
    platform::gdi::ImageDC canvas(24, 24);
    HDC dc = platform::gdi::CreateSurfaceDC(canvas.surface());
    ASSERT_NE(dc, nullptr);
    Graphics g(dc);
    ASSERT_EQ(g.GetLastStatus(), Ok);
    ASSERT_TRUE(platform::gdi::DeleteSurfaceDC(dc));
    const std::vector<Status> statuses = DrawEverything(g);
    EXPECT_EQ(statuses[0], Ok); // the smoothing mode is the object's own state
    for (size_t i = 1; i < statuses.size(); ++i)
        EXPECT_EQ(statuses[i], Win32Error) << "call " << i;
    EXPECT_EQ(g.GetLastStatus(), Win32Error);
    EXPECT_TRUE(Untouched(canvas, 0));
}

TEST(GraphicsWithoutDC, AWorkingObjectDrawsEverythingWithOk) {
    platform::gdi::ImageDC canvas(24, 24);
    Graphics g(canvas.dc());
    EXPECT_EQ(g.GetLastStatus(), Ok);
    for (Status status : DrawEverything(g))
        EXPECT_EQ(status, Ok);
    EXPECT_EQ(g.GetLastStatus(), Ok);
    EXPECT_FALSE(Untouched(canvas, 0));
}

struct BadCall {
    const char* name;
    std::function<Status(Graphics&)> call;
};

TEST(GraphicsArguments, BadArgumentsAreRefusedAndDrawNothing) {
    Pen pen(Color(0xFF000000), 1.0f);
    Pen negative(Color(0xFF000000), -2.0f);
    Pen notANumber(Color(0xFF000000), std::nanf(""));
    SolidBrush brush(Color(0xFF000000));
    const Point one[1] = {Point(1, 1)};
    const Point triangle[3] = {Point(0, 0), Point(9, 0), Point(0, 9)};
    const std::vector<BadCall> cases = {
        {"null pen", [](Graphics& g) { return g.DrawLine(static_cast<const Pen*>(nullptr), 0, 0, 9, 9); }},
        {"negative width", [&](Graphics& g) { return g.DrawLine(&negative, 0, 0, 9, 9); }},
        {"width not a number", [&](Graphics& g) { return g.DrawEllipse(&notANumber, 0, 0, 9, 9); }},
        {"null brush",
         [](Graphics& g) { return g.FillRectangle(static_cast<const Brush*>(nullptr), 0, 0, 9, 9); }},
        {"null path", [&](Graphics& g) { return g.DrawPath(&pen, nullptr); }},
        {"null path fill", [&](Graphics& g) { return g.FillPath(&brush, nullptr); }},
        {"coordinate not a number",
         [&](Graphics& g) { return g.DrawLine(&pen, 0.0f, std::nanf(""), 9.0f, 9.0f); }},
        {"infinite Bézier point",
         [&](Graphics& g) { return g.DrawBezier(&pen, 0.0f, 0.0f, INFINITY, 1.0f, 2.0f, 2.0f, 3.0f, 3.0f); }},
        {"negative rectangle", [&](Graphics& g) { return g.FillRectangle(&brush, 9, 9, -5, 5); }},
        {"negative ellipse", [&](Graphics& g) { return g.FillEllipse(&brush, 9, 9, 5, -5); }},
        {"one-point polygon", [&](Graphics& g) { return g.FillPolygon(&brush, one, 1); }},
        {"null polygon",
         [&](Graphics& g) { return g.DrawPolygon(&pen, static_cast<const PointF*>(nullptr), 3); }},
        {"unknown fill mode", [&](Graphics& g) { return g.FillPolygon(&brush, triangle, 3, FillMode(9)); }},
        {"unknown smoothing mode", [](Graphics& g) { return g.SetSmoothingMode(SmoothingMode(9)); }},
        {"invalid smoothing mode", [](Graphics& g) { return g.SetSmoothingMode(SmoothingModeInvalid); }},
    };
    platform::gdi::ImageDC canvas(24, 24);
    EXPECT_EQ(negative.GetLastStatus(), InvalidParameter);
    for (const BadCall& c : cases) {
        SCOPED_TRACE(c.name);
        DrawRecording recording;
        Graphics g(canvas.dc());
        g.SetSmoothingMode(SmoothingModeHighQuality);
        EXPECT_EQ(c.call(g), InvalidParameter);
        EXPECT_EQ(g.GetLastStatus(), InvalidParameter);
        EXPECT_EQ(g.GetLastStatus(), Ok); // reported once
        EXPECT_EQ(g.GetSmoothingMode(), SmoothingModeHighQuality);
        EXPECT_TRUE(recording.records.empty());
        EXPECT_TRUE(Untouched(canvas, 0));
    }
}

TEST(PenAndBrush, UnknownStylesAreRefusedAndTheOldOnesKept) {
    Pen pen(Color(0x80FF0000), 2.5f);
    ASSERT_EQ(pen.SetDashStyle(DashStyleDot), Ok);
    ASSERT_EQ(pen.SetLineJoin(LineJoinRound), Ok);
    EXPECT_EQ(pen.SetDashStyle(DashStyle(5)), InvalidParameter);
    EXPECT_EQ(pen.SetLineJoin(LineJoin(-1)), InvalidParameter);
    EXPECT_EQ(pen.GetDashStyle(), DashStyleDot);
    EXPECT_EQ(pen.GetLineJoin(), LineJoinRound);
    EXPECT_EQ(pen.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(pen.GetLastStatus(), Ok);
    Color color;
    ASSERT_EQ(pen.GetColor(&color), Ok);
    EXPECT_EQ(color.GetValue(), 0x80FF0000u);
    EXPECT_EQ(pen.GetColor(nullptr), InvalidParameter);

    SolidBrush brush(Color(0x3C123456));
    EXPECT_EQ(brush.GetType(), BrushTypeSolidColor);
    ASSERT_EQ(brush.GetColor(&color), Ok);
    EXPECT_EQ(color.GetA(), 0x3C);
    EXPECT_EQ(color.GetR(), 0x12);
    EXPECT_EQ(brush.GetColor(nullptr), InvalidParameter);
    EXPECT_EQ(brush.GetLastStatus(), InvalidParameter);
}

TEST(GdiplusStartup, GivesDistinctTokensAndRefusesBadInput) {
    GdiplusStartupInput input;
    EXPECT_EQ(input.GdiplusVersion, 1u);
    EXPECT_EQ(input.DebugEventCallback, nullptr);
    EXPECT_FALSE(input.SuppressBackgroundThread);
    EXPECT_FALSE(input.SuppressExternalCodecs);

    std::set<ULONG_PTR> tokens;
    for (int i = 0; i < 3; ++i) {
        ULONG_PTR token = 0;
        ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
        EXPECT_NE(token, 0u);
        tokens.insert(token);
    }
    EXPECT_EQ(tokens.size(), 3u);
    for (ULONG_PTR token : tokens)
        GdiplusShutdown(token);
    GdiplusShutdown(*tokens.begin()); // twice: ignored

    ULONG_PTR token = 77;
    EXPECT_EQ(GdiplusStartup(nullptr, &input, nullptr), InvalidParameter);
    EXPECT_EQ(GdiplusStartup(&token, nullptr, nullptr), InvalidParameter);
    GdiplusStartupInput future;
    future.GdiplusVersion = 2;
    EXPECT_EQ(GdiplusStartup(&token, &future, nullptr), UnsupportedGdiplusVersion);
    EXPECT_EQ(token, 77u); // untouched by a failed start-up
}

} // namespace
