/*
 * Checks the geometry helpers with fixed inputs and values worked out by hand. It covers rounding
 * and tolerance of doubles, integer points and their transforms up to the int32 limits, rectangle,
 * segment and circle tests, distances, extents, float points, both line types, and the point and
 * arc lists. A changed rounding rule or overflow guard shows up as a mismatch in one of these
 * cases. The tests share no state; only Pi below is common to them.
 */
#include "render/Arcs.h"
#include "render/IntLines.h"
#include "render/PointLists.h"
#include "render/PointUtils.h"
#include "render/XYLines.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace {
// From <numbers>, so a rotation by Pi or Pi / 2 comes close enough to the exact result that
// rounding lands on it: (10, 0) turned by Pi must give exactly (-10, 0).
constexpr double Pi = std::numbers::pi;

// Round rounds exact halves to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -1.5 -> -2.
// Anything off the half rounds the ordinary way, so 2.5001 -> 3. Values past int32, infinity
// included, clamp to INT32_MAX or INT32_MIN, and NaN gives 0.
TEST(Numeric, RoundHalvesToEvenAndSaturates) {
    const struct {
        double In;
        int32_t Out;
    } cases[] = {{0.5, 0},
                 {1.5, 2},
                 {2.5, 2},
                 {-0.5, 0},
                 {-1.5, -2},
                 {2.4999, 2},
                 {2.5001, 3},
                 {1e300, INT32_MAX},
                 {-1e300, INT32_MIN},
                 {std::numeric_limits<double>::infinity(), INT32_MAX},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.In), c.Out) << c.In;
    // Trunc cuts toward zero, so -2.7 gives -2, where a floor would give -3.
    EXPECT_EQ(Trunc(-2.7), -2);
}

// The tolerance grows with the magnitude. At 1e9 the allowed gap is about 1e9 * 1e-12 = 0.001, so
// a gap of 0.0005 passes and 0.002 fails. Near zero the cases bound it at 1e-12: 1e-12 passes and
// 2e-12 does not.
TEST(Numeric, SameUsesRelativeTolerance) {
    EXPECT_TRUE(Same(1e9, 1e9 + 0.0005)); // within 1e9 * 1e-12
    EXPECT_FALSE(Same(1e9, 1e9 + 0.002));
    EXPECT_TRUE(Same(0, 1e-12));
    EXPECT_FALSE(Same(0, 2e-12));
    EXPECT_FALSE(Same(1, 1.000001));
}

TEST(IntegerPoints, Transformations) {
    EXPECT_EQ(PointDist({0, 0}, {3, 0}), 3.0);
    EXPECT_EQ(PointDist({0, 0}, {3, 4}), 5.0);
    // (10, 0) turned about the origin goes to (0, 10). The loop then checks that four quarter
    // turns about an off-origin centre bring a point back exactly, with no drift.
    EXPECT_EQ(RotatePoint90({10, 0}, {0, 0}), TPoint(0, 10));
    TPoint p{17, -4};
    for (int i = 0; i < 4; ++i)
        p = RotatePoint90(p, {3, 5});
    EXPECT_EQ(p, TPoint(17, -4));
    EXPECT_EQ(RotatePoint({10, 0}, {0, 0}, Pi), TPoint(-10, 0));
    EXPECT_EQ(RotatePoint({0, 10}, {0, 0}, Pi / 2), TPoint(-10, 0));
    EXPECT_EQ(FlipPointX({7, 3}, {5, 0}), TPoint(3, 3));
    EXPECT_EQ(FlipPointY({7, 3}, {0, 5}), TPoint(7, 7));
    EXPECT_EQ(ScalePoint({3, 3}, {0, 0}, 0.5), TPoint(2, 2));
    EXPECT_EQ(PointMid({0, 0}, {5, -5}), TPoint(2, -2));
    // The result is the direction of the first point as seen from the second, in degrees counted
    // counter-clockwise. (0, 0) seen from (0, 10) lies straight at -Y, which is 270. (-1, 1) seen
    // from the origin is 135. Equal points give 0.
    EXPECT_DOUBLE_EQ(PointAngle({0, 0}, {0, 10}), 270);
    EXPECT_DOUBLE_EQ(PointAngle({5, 5}, {5, 5}), 0);
    EXPECT_NEAR(PointAngle({-1, 1}, {0, 0}), 135, 1e-5);
}

// Differences here are computed wider than int32. For example, the X distance INT32_MAX -
// INT32_MIN is 4294967295, which would wrap in int32 arithmetic.
TEST(IntegerPoints, ExtremeCoordinatesDoNotOverflow) {
    const TPoint lo{INT32_MIN, INT32_MIN}, hi{INT32_MAX, INT32_MAX};
    EXPECT_DOUBLE_EQ(PointDist(lo, {INT32_MAX, INT32_MIN}), 4294967295.0);
    EXPECT_EQ(FlipPointX(lo, hi).X, INT32_MAX); // saturates instead of wrapping
    // hi - lo is (4294967295, 4294967295). A quarter turn makes it (-4294967295, 4294967295).
    // Added back to lo, X falls far below INT32_MIN and clamps there, while Y reaches exactly
    // INT32_MAX.
    EXPECT_EQ(RotatePoint90(hi, lo), TPoint(INT32_MIN, INT32_MAX));
    EXPECT_TRUE(PointsCollinear(lo, {0, 0}, hi));
    EXPECT_FALSE(PointsCollinear(lo, {0, 1}, hi));
    EXPECT_EQ(PointMid(lo, hi), TPoint(0, 0)); // -0.5 rounds to even 0
    // Point addition saturates as well: INT32_MAX + 1 stays INT32_MAX.
    EXPECT_EQ(TPoint(INT32_MAX, 0) + TPoint(1, 0), TPoint(INT32_MAX, 0));
    EXPECT_TRUE(PointInRect({0, 0}, TRect(lo, hi)));
    // A segment spanning the whole X range still finds the small rectangle it crosses near the
    // origin.
    EXPECT_TRUE(SegmentMeetsRect(TRect({-10, -10}, {10, 10}), {INT32_MIN, -5}, {INT32_MAX, 5}));
}

// A TRect keeps its corners in the order given. PointInRect treats both orders alike and counts
// points on the edges as inside.
TEST(Rectangles, PointAndSegmentTests) {
    const TRect r({0, 0}, {10, 10}), reversed({10, 10}, {0, 0});
    for (const TPoint p : {TPoint(0, 0), TPoint(10, 5), TPoint(5, 10), TPoint(10, 10)}) {
        EXPECT_TRUE(PointInRect(p, r));
        EXPECT_TRUE(PointInRect(p, reversed));
    }
    EXPECT_FALSE(PointInRect({11, 5}, r));
    // Increasing span inclusive, decreasing span strict.
    EXPECT_TRUE(PointInSpan({0, 0}, {0, 0}, {10, 10}));
    EXPECT_FALSE(PointInSpan({10, 10}, {10, 10}, {0, 0}));
    EXPECT_TRUE(PointInSpan({5, 5}, {10, 10}, {0, 0}));

    const struct {
        TPoint A, B;
        bool Meets;
    } segments[] = {
        {{-5, 5}, {15, 5}, true},    // horizontal through
        {{5, -5}, {5, 15}, true},    // vertical through
        {{-5, -5}, {15, 15}, true},  // diagonal through both corners
        {{-5, 8}, {8, -5}, true},    // cuts the lower left corner
        {{-5, 20}, {20, 12}, false}, // passes above
        {{20, 20}, {20, 20}, false}, // one point outside
        {{5, 5}, {5, 5}, true},      // one point inside
        {{-5, 5}, {-1, 5}, false},   // stops short of the left edge
    };
    // Single-point segments reduce to a point-in-rectangle test. The diagonal touches r only at
    // its corners and still counts as meeting it.
    for (const auto& s : segments)
        EXPECT_EQ(SegmentMeetsRect(r, s.A, s.B), s.Meets) << s.A.X << "," << s.A.Y;
    // Only the box's four edges count. Here the box from (-5, -5) to (5, 5) crosses r's lower left
    // corner; in the next case no edge of the box touches r.
    EXPECT_TRUE(BoxOutlineMeetsRect(r, {-5, -5}, {5, 5}));
    EXPECT_FALSE(BoxOutlineMeetsRect(TRect({4, 4}, {6, 6}), {0, 0}, {10, 10})); // rect inside the box
    // InflateRectBy moves P1 outward whichever way the corners run: r's P1 (0, 0) goes to (-2,
    // -2), and reversed's P1 (10, 10) goes to (12, 12). NormalRectFromPoints puts the smaller X
    // and the smaller Y in P1.
    EXPECT_EQ(InflateRectBy(r, 2).P1, TPoint(-2, -2));
    EXPECT_EQ(InflateRectBy(reversed, 2).P1, TPoint(12, 12));
    EXPECT_EQ(NormalRectFromPoints({5, -1}, {2, 3}).P1, TPoint(2, -1));
}

// The result is the number of points the line shares with the circle: 2 across it, 1 on the
// tangent y = 5, 0 at y = 6, and 0 for a line of one point. With two points, p1 is the one nearer
// the line's second point, so swapping the ends swaps p1 and p2.
TEST(Circles, LineIntersectionAndRectTests) {
    TXYPoint p1, p2;
    ASSERT_EQ(LineCircleIntersection({-10, 0}, {10, 0}, {0, 0}, 5, p1, p2), 2);
    EXPECT_TRUE(SameXYPoint(p1, {5, 0}));
    EXPECT_TRUE(SameXYPoint(p2, {-5, 0}));
    ASSERT_EQ(LineCircleIntersection({10, 0}, {-10, 0}, {0, 0}, 5, p1, p2), 2);
    EXPECT_TRUE(SameXYPoint(p1, {-5, 0}));
    EXPECT_TRUE(SameXYPoint(p2, {5, 0}));
    EXPECT_EQ(LineCircleIntersection({-10, 5}, {10, 5}, {0, 0}, 5, p1, p2), 1);
    EXPECT_EQ(LineCircleIntersection({-10, 6}, {10, 6}, {0, 0}, 5, p1, p2), 0);
    EXPECT_EQ(LineCircleIntersection({3, 3}, {3, 3}, {0, 0}, 5, p1, p2), 0);

    const TRect r({0, 0}, {10, 10});
    // CircleMeetsRect counts any overlap: a centre 3 to the left of the edge meets r with radius 4
    // but not with radius 2. CircleInsideRect lets the circle touch the edges, so radius 5 at the
    // centre of the 10-wide r fits and 5.5 does not.
    EXPECT_TRUE(CircleMeetsRect(r, {5, 5}, 1));
    EXPECT_TRUE(CircleMeetsRect(r, {-3, 5}, 4));
    EXPECT_FALSE(CircleMeetsRect(r, {-3, 5}, 2));
    EXPECT_TRUE(CircleInsideRect(r, {5, 5}, 5));
    EXPECT_FALSE(CircleInsideRect(r, {5, 5}, 5.5));
}

// t reports where the foot of the perpendicular falls along A -> B, with 0 at A and 1 at B. Here
// (0, 10) drops onto (0, 0), halfway, so t = 0.5. A line whose ends coincide reports t = -1.
TEST(Distances, LineAndSegment) {
    double t = 0;
    EXPECT_DOUBLE_EQ(PointLineDistance({0, 10}, {-5, 0}, {5, 0}, t), 10);
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_EQ(PointLineDistance({7, 7}, {1, 1}, {1, 1}, t), 0);
    EXPECT_EQ(t, -1);
    // The segment distance clamps to the ends: (20, 0) is 15 from the end (5, 0), not 0 from the
    // line through the segment.
    EXPECT_DOUBLE_EQ(PointSegmentDistance({0, 10}, {-5, 0}, {5, 0}), 10);
    EXPECT_DOUBLE_EQ(PointSegmentDistance({20, 0}, {-5, 0}, {5, 0}), 15);
}

// Extents start undefined, and the first point sets all four sides. Top holds the larger Y here:
// adding (-5, 8) raises Top from 4 to 8 while Bottom stays 4.
TEST(Extents, AddPointsAndSquares) {
    TExtentsRect e;
    ExtentsAddPoint({3, 4}, e);
    EXPECT_TRUE(e.Defined);
    EXPECT_EQ(e.Left, 3);
    EXPECT_EQ(e.Top, 4);
    EXPECT_EQ(e.Bottom, 4);
    ExtentsAddPoint({-5, 8}, e);
    EXPECT_EQ(e.Left, -5);
    EXPECT_EQ(e.Top, 8);
    EXPECT_EQ(e.Right, 3);
    EXPECT_EQ(e.Bottom, 4);
    ExtentsAddXYPoint({10.5, 0.5}, e); // rounds to (10, 0)
    EXPECT_EQ(e.Right, 10);
    EXPECT_EQ(e.Bottom, 0);
    // A square of half-size 5 around a point one below INT32_MAX. Right clamps at INT32_MAX
    // instead of wrapping, Left is x - 5 = INT32_MAX - 6, and Top is 0 + 5.
    TExtentsRect s;
    ExtentsAddSquare({INT32_MAX - 1, 0}, 5, s);
    EXPECT_EQ(s.Right, INT32_MAX);
    EXPECT_EQ(s.Left, INT32_MAX - 6);
    EXPECT_EQ(s.Top, 5);
}

// The Deg variant and RotateXYPoints take degrees, and -270 acts as +90: (10, 0) goes to (0, 10).
// A negligible angle returns the point bit for bit.
TEST(FloatPoints, AnglesAndRotation) {
    EXPECT_DOUBLE_EQ(XYAngle({0, -1}, {0, 0}), 270);
    EXPECT_DOUBLE_EQ(XYAngle({-1, 0}, {0, 0}), 180);
    EXPECT_DOUBLE_EQ(XYAngle({0, 0}, {0, 0}), 0);
    EXPECT_TRUE(SameXYPoint(RotateXYPointDeg({10, 0}, {0, 0}, -270), {0, 10}));
    const TXYPoint p{1.25, -3.5};
    EXPECT_EQ(RotateXYPoint(p, {4, 4}, 1e-13), p); // unchanged, not recomputed
    TXYPoint pts[2] = {{1, 0}, {0, 1}};
    RotateXYPoints(pts, {0, 0}, 90);
    EXPECT_TRUE(SameXYPoint(pts[0], {0, 1}));
    EXPECT_TRUE(SameXYPoint(pts[1], {-1, 0}));
    // The conversion rounds halves to even: 2.5 -> 2 and -2.5 -> -2.
    EXPECT_EQ(XYPointToPoint({2.5, -2.5}), TPoint(2, -2));
    EXPECT_DOUBLE_EQ(XYDistance({0, 0}, {3, 4}), 5);
}

// A line whose two ends share X counts as vertical, even a line that is a single point.
TEST(IntLine, SlopeFormAndIntersections) {
    const TIntLine v({2, 0}, {2, 10});
    EXPECT_TRUE(v.IsVert());
    EXPECT_TRUE(v.PointIsOn({2, 10}));
    EXPECT_FALSE(v.PointIsOn({3, 5}));
    EXPECT_TRUE(TIntLine({4, 4}, {4, 4}).IsVert());

    // Both lines have slope 1, so there is no crossing. The call returns false and sets ip to (0,
    // 0), replacing its earlier (9, 9).
    TPoint ip{9, 9};
    EXPECT_FALSE(TIntLine({0, 0}, {10, 10}).IntersectionPoint(TIntLine({0, 5}, {10, 15}), ip));
    EXPECT_EQ(ip, TPoint(0, 0));

    // Each expected point is rounded to integers. In the third case, y = 2x meets x = 3 at y = 6.
    const struct {
        TIntLine A, B;
        TPoint Expected;
    } crossings[] = {
        {TIntLine({2, 0}, {2, 10}), TIntLine({0, 5}, {10, 5}), {2, 5}},   // vertical x horizontal
        {TIntLine({0, 0}, {10, 10}), TIntLine({0, 10}, {10, 0}), {5, 5}}, // two diagonals
        {TIntLine({0, 0}, {10, 20}), TIntLine({3, 0}, {3, 50}), {3, 6}},  // diagonal x vertical
        {TIntLine({0, 7}, {50, 7}),
         TIntLine({0, 0}, {10, 20}),
         {4, 7}}, // horizontal x diagonal (3.5 to even)
        {TIntLine({1, 0}, {1, 10}), TIntLine({0, 0}, {10, 10}), {1, 1}}, // vertical at x = slope 1
    };
    for (const auto& c : crossings) {
        ASSERT_TRUE(c.A.IntersectionPoint(c.B, ip));
        EXPECT_EQ(ip, c.Expected) << ip.X << "," << ip.Y;
    }
    // IntersectionPointOnLines also requires the crossing to lie on both segments. (0, 0)-(4, 4)
    // would meet the other diagonal at (5, 5), which is past its end.
    EXPECT_TRUE(TIntLine({0, 0}, {10, 10}).IntersectionPointOnLines(TIntLine({0, 10}, {10, 0}), ip));
    EXPECT_FALSE(TIntLine({0, 0}, {4, 4}).IntersectionPointOnLines(TIntLine({0, 10}, {10, 0}), ip));
}

// Lines whose slopes differ by only 5e-7 still count as parallel, and so do two vertical lines. In
// both cases the result is false and s is set to (0, 0).
TEST(XYLine, CrossPoint) {
    TXYPoint s{7, 7};
    EXPECT_FALSE(TXYLine({0, 0}, {1, 1}).CrossPoint(TXYLine({0, 1}, {1, 2.0000005}), s));
    EXPECT_EQ(s, (TXYPoint{0, 0}));
    EXPECT_FALSE(TXYLine({1, 0}, {1, 1}).CrossPoint(TXYLine({2, 0}, {2, 1}), s));
    ASSERT_TRUE(TXYLine({1, 0}, {1, 1}).CrossPoint(TXYLine({0, 0}, {2, 4}), s));
    EXPECT_TRUE(SameXYPoint(s, {1, 2}));
    ASSERT_TRUE(TXYLine({0, 3}, {5, 3}).CrossPoint(TXYLine({0, 0}, {1, 1}), s));
    EXPECT_TRUE(SameXYPoint(s, {3, 3}));
    // Lines are read back by index. Reading past the count throws std::out_of_range.
    TXYLineList l;
    l.Add({0, 0}, {1, 1});
    EXPECT_EQ(l.GetCount(), 1);
    EXPECT_EQ(l.GetXYLines(0)->fP2, (TXYPoint{1, 1}));
    EXPECT_THROW(l.GetXYLines(1), std::out_of_range);
}

// AddUnique returns whether the item was new. The tagged list compares by point only, so a second
// tag at (5, 5) is refused.
TEST(Lists, UniqueAddsComparesAndTextRoundTrip) {
    TPointList a;
    EXPECT_TRUE(a.AddUnique({1, 2}));
    EXPECT_FALSE(a.AddUnique({1, 2}));
    EXPECT_EQ(a.Count(), 1);
    TPointList b;
    b.Assign(a);
    EXPECT_TRUE(b.Compare(a));
    b.Items.push_back({0, 0});
    EXPECT_FALSE(b.Compare(a));

    TTaggedPointList t;
    EXPECT_TRUE(t.AddUnique({1, {5, 5}}));
    EXPECT_FALSE(t.AddUnique({2, {5, 5}}));
    EXPECT_EQ(t.IndexOfPoint({5, 5}), 0);
    EXPECT_EQ(t.IndexOfPoint({6, 5}), -1);

    // Arc lists compare element by element, through point included, so a 0.1 change there breaks
    // equality.
    TArcList arcs1, arcs2;
    arcs1.Items.push_back({{0, 0}, {1, 0}, {0.5, 0.5}});
    arcs2.Assign(arcs1);
    EXPECT_TRUE(arcs2.Compare(arcs1));
    arcs2.Items[0].ThroughPt.Y = 0.6;
    EXPECT_FALSE(arcs2.Compare(arcs1));

    // The points are kept as text in FXList and parsed when read. Both values come back exact, an
    // entry that does not parse reads as X = 0, and an index past the end throws.
    TXYPointList x;
    x.Add({1.5, -2});
    x.Add({0.1, 1e-7});
    EXPECT_EQ(x.GetXYPoints(0), (TXYPoint{1.5, -2}));
    EXPECT_EQ(x.GetXYPoints(1), (TXYPoint{0.1, 1e-7}));
    x.FXList[1] = "garbage";
    EXPECT_EQ(x.GetXYPoints(1).X, 0);
    EXPECT_THROW(x.GetXYPoints(2), std::out_of_range);
    x.Clear();
    EXPECT_EQ(x.GetCount(), 0);
}
} // namespace
