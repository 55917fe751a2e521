/*
 * Tests connection lines, connection nodes and sheet references: reading them from records in both
 * variants, dumping them to JSON, filling pipe-data texts, merging crossings into the draw points,
 * drawing them on a recording surface, and hit tests with extents. ReadChild parses a symbol body
 * and returns the owning symbol together with its first child, so the child lives only as long as
 * that owner. MakeLine builds a line without a reader by setting its points, crossings and jump
 * mode directly. The LineDrawing fixture paints on a 400 by 400 canvas where the y axis is
 * flipped, so model y 100 is screen y 300.
 */
#include <gtest/gtest.h>

#include "components/ConnectionLines.h"
#include "model/BOM.h"
#include "model/JsonWriter.h"
#include "model/KeyValues.h"
#include "objects/TextObjects.h"
#include "render/RecordingSurface.h"
#include "render/SymbolCanvas.h"

namespace {

using Points = std::vector<TPoint>;

// The first child of a symbol record with the given body.
template <class T>
std::unique_ptr<TSymbolObjectSymbol> ReadChild(const std::string& body, T*& child,
                                               TRecordVariant variant = TRecordVariant::UniCode) {
    auto s = std::make_unique<TSymbolObjectSymbol>();
    // The added "End.\r\n" closes the symbol record that the body opens.
    TRecordReader r(body + "End.\r\n", variant);
    s->LoadFromReader(r);
    // If the symbol has no children, or its first child is of another type, the caller gets
    // nullptr, and the ASSERT_NE checks in the tests stop there.
    child = s->fSymbolObjectList.Count() ? dynamic_cast<T*>(s->fSymbolObjectList.SymbolObjects(0)) : nullptr;
    return s;
}

std::unique_ptr<TSymbolObjectConnectionLine> MakeLine(const Points& points, const Points& crosses = {},
                                                      TJumpMode mode = jmVertRight) {
    auto line = std::make_unique<TSymbolObjectConnectionLine>();
    line->fDrawPoints.Items = points;
    line->fCrossPoints.Items = crosses;
    line->fJumpMode = mode;
    return line;
}

// --- records -----------------------------------------------------------------------------------

TEST(ConnectionLineRecord, KeysAndFallbacks) {
    TSymbolObjectConnectionLine* line;
    // Several keys hold bad values on purpose. Port2Handle=x, Wall=abc, PrecisionFlow=bad and a
    // Point with Y=q and no X show which value each kind of field falls back to.
    auto owner = ReadChild("ConnectionLine:\r\n  Handle=7\r\n  Port1Handle=3\r\n  Port2Handle=x\r\n"
                           "  NonOrthoAllowed=Yes\r\n  SymGroupLine=Dashed\r\n  Diameter=12.5\r\n"
                           "  PrecisionDiameter=2\r\n  Wall=abc\r\n  Flow=40\r\n  PrecisionFlow=bad\r\n"
                           "  Velocity2=3.5\r\n  PrecisionVelocity2=3\r\n"
                           "  Point:\r\n    X=10\r\n    Y=20\r\n  End.\r\n"
                           "  Point:\r\n    Y=q\r\n  End.\r\n"
                           "  CrossPoint:\r\n    X=5\r\n    Y=6\r\n  End.\r\n"
                           "End.\r\n",
                           line);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->fHandle, 7);
    EXPECT_EQ(line->fPort1Handle, 3);
    // A handle that does not parse becomes -1, while a number that does not parse becomes 0 (see
    // Wall and PrecisionFlow below).
    EXPECT_EQ(line->fPort2Handle, -1);
    EXPECT_TRUE(line->fNonOrthoAllowed);
    EXPECT_EQ(line->fSymLineStyle, symlinestyleDashed);
    EXPECT_EQ(line->fSymbolObjectSubType, soConnectionLine);
    EXPECT_EQ(line->fSymLineType, symlinetypeConnectionLine);
    // The second Point has no X and an unreadable Y, so it is kept as (0, 0) rather than dropped.
    EXPECT_EQ(line->fDrawPoints.Items, (Points{{10, 20}, {0, 0}}));
    EXPECT_EQ(line->fCrossPoints.Items, (Points{{5, 6}}));
    const TConnectionLineData& d = line->fConnectionLineData;
    EXPECT_DOUBLE_EQ(d.Diameter, 12.5);
    EXPECT_EQ(d.PrecisionDiameter, 2);
    EXPECT_DOUBLE_EQ(d.Wall, 0);
    EXPECT_DOUBLE_EQ(d.Flow, 40);
    EXPECT_EQ(d.PrecisionFlow, 0);
    EXPECT_DOUBLE_EQ(d.Velocity2, 3.5);
    EXPECT_EQ(d.PrecisionVelocity2, 3);
    // Precision keys absent: the defaults.
    EXPECT_EQ(d.PrecisionWall, 1);
    EXPECT_EQ(d.PrecisionVelocity, 1);
    EXPECT_EQ(d.PrecisionFlow2, 0);
}

TEST(ConnectionLineRecord, LegacyVariant) {
    TSymbolObjectConnectionLine* line;
    // These are upper-case Legacy keys. FLOW and NONORTHOALLOWED are present but, as the checks
    // below show, are not taken from this variant. The group code "P1  " keeps its trailing spaces
    // in the record.
    auto owner =
        ReadChild("CONNECTIONLINE:\r\nPORT1HANDLE=4\r\nDIAMETER=8\r\nFLOW=30\r\nNONORTHOALLOWED=Yes\r\n"
                  "SYMGROUPCODE=P1  \r\nSYMGROUPCOLOR=255\r\nSYMGROUPLINE=Hidden\r\n"
                  "POINT:\r\nX=1\r\nY=2\r\nEND.\r\nEND.\r\n",
                  line, TRecordVariant::Legacy);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->fPort1Handle, 4);
    EXPECT_DOUBLE_EQ(line->fConnectionLineData.Diameter, 8);
    EXPECT_DOUBLE_EQ(line->fConnectionLineData.Flow, 0);
    EXPECT_FALSE(line->fNonOrthoAllowed);
    // The trailing spaces of SYMGROUPCODE are trimmed.
    EXPECT_EQ(line->SubGroupData().Code, "P1");
    EXPECT_EQ(line->SubGroupData().Color, 255u);
    // The older files kept the group's line style here, not the line's own.
    EXPECT_EQ(line->SubGroupData().SymLineStyle, symlinestyleHidden);
    EXPECT_EQ(line->fSymLineStyle, symlinestyleDefault);
    EXPECT_EQ(line->fDrawPoints.Items, (Points{{1, 2}}));
}

TEST(ConnectionLineRecord, NodeAndSheetReference) {
    TSymbolObjectConnectionNode* node;
    // Only Point1X is given, so the missing Y becomes 0.
    auto o1 = ReadChild("ConnectionNode:\r\n  Point1X=5\r\n  ManuallyInserted=Yes\r\nEnd.\r\n", node);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->fManuallyInserted);
    EXPECT_EQ(node->fP1, TPoint(5, 0));

    TSymbolObjectConnectionLineRef* ref;
    // Point2Y=x falls back to 0 and SheetHandle=bad falls back to -1, just as the line's handles
    // do.
    auto o2 = ReadChild("ConnectionLineRef:\r\n  Point2X=40\r\n  Point2Y=x\r\n  MateWith=9\r\n"
                        "  SheetHandle=bad\r\n  SheetNameMate=2\r\nEnd.\r\n",
                        ref);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->fP2, TPoint(40, 0));
    EXPECT_EQ(ref->fData.MateWith, 9);
    EXPECT_EQ(ref->fData.SheetHandle, -1);
    EXPECT_EQ(ref->fData.SheetNameMate, 2);
    // With no style key, a sheet reference draws with the border style;
    // LineDrawing.SheetReferenceSegment relies on this.
    EXPECT_EQ(ref->fSymLineStyle, symlinestyleBorder);
    EXPECT_EQ(ref->fSymbolObjectSubType, soConnectionLineRef);
    EXPECT_FALSE(ref->IsVert());
}

TEST(ConnectionLineRecord, AttributeChildren) {
    TSymbolObjectConnectionLine* line;
    // The attributes are matched by Tag. The Single Arrow attribute has no Value, and it comes
    // before the Both Arrows one.
    auto owner =
        ReadChild("ConnectionLine:\r\n"
                  "  Attribute:\r\n    Tag=Connection Line Size\r\n    Value=DN10\r\n  End.\r\n"
                  "  Attribute:\r\n    Tag=Connection Line Single Arrow\r\n  End.\r\n"
                  "  Attribute:\r\n    Tag=Connection Line Both Arrows\r\n    Value=last\r\n  End.\r\n"
                  "End.\r\n",
                  line);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->AttributeSize(), nullptr);
    EXPECT_EQ(line->AttributeSize()->fValue, "DN10");
    ASSERT_NE(line->AttributeArrow(), nullptr);
    // AttributeArrow returns the Both Arrows attribute, the later of the two arrow tags, and
    // AttributeArrow2 stays empty.
    EXPECT_EQ(line->AttributeArrow()->fValue, "last");
    EXPECT_EQ(line->AttributeArrow2(), nullptr);
    EXPECT_EQ(line->AttributeFlow(), nullptr);
    // Composite: a handle search finds the line's attribute children.
    line->fSymbolObjectList.SymbolObjects(0)->fHandle = 55;
    EXPECT_EQ(owner->fSymbolObjectList.Find(55), line->AttributeSize());
}

TEST(ConnectionLineRecord, DumpNamesEveryField) {
    auto line = MakeLine({{1, 2}, {3, 4}}, {{2, 2}});
    line->fConnectionLineData.PrecisionFlow2 = 4;
    TJsonWriter w(false);
    line->Dump(w);
    const std::string& json = w.Text();
    for (const char* key : {"\"O1\"", "\"O2\"", "\"Port1Handle\"", "\"Port2Handle\"", "\"NonOrthoAllowed\"",
                            "\"SymSubGroupData\"", "\"BreakConnection\"", "\"PrecisionVelocity2\""})
        EXPECT_NE(json.find(key), std::string::npos) << key;
    // Points are written as "[x, y]" pairs, and the CrossPoints array follows DrawPoints directly
    // with no field between them.
    EXPECT_NE(json.find("\"DrawPoints\":[[1, 2]"), std::string::npos) << json;
    EXPECT_NE(json.find("[3, 4]],\"CrossPoints\":[[2, 2]]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"JumpMode\":\"jmVertRight\""), std::string::npos);
    EXPECT_NE(json.find("\"PrecisionFlow2\":4"), std::string::npos);
}

// --- pipe-data texts ---------------------------------------------------------------------------

TEST(PipeTexts, SizeFlowAndVelocity) {
    // A default-built line is used here with no reader: the precisions that are not set keep their
    // defaults (Flow2 0, Velocity 1).
    TSymbolObjectConnectionLine line;
    auto& d = line.fConnectionLineData;
    d.Diameter = 12.5;
    d.Wall = 3.175;
    d.PrecisionWall = 3;
    d.Flow = 40;
    d.Velocity = 2.25;
    d.Flow2 = 12.123456;
    d.Velocity2 = 4;
    d.PrecisionVelocity2 = 2;
    // Each "<>" takes the next value in turn, Diameter then Wall. A third "<>" has no value and is
    // left as it stands.
    EXPECT_EQ(line.GetSizeText("DN <> x <> <>"), "DN 12.5 x 3.175 <>");
    EXPECT_EQ(line.GetSizeText("<>/<>", ','), "12,5/3,175");
    // Here %U becomes the unit, while the %u after it stays as literal text.
    EXPECT_EQ(line.GetFlowText("Q=<> %U, %u"), "Q=40 l/min, %u");
    // Precision 0 gives six significant digits: 12.123456 becomes 12.12346.
    EXPECT_EQ(line.GetFlow2Text("<>"), "12.12346");
    EXPECT_EQ(line.GetVelocityText("v=<> %u"), "v=2.3 m/s"); // one decimal by default
    EXPECT_EQ(line.GetVelocity2Text("<>"), "4.00");
    EXPECT_EQ(line.GetSizeText("no field"), "no field");

    TDisplayUnits units;
    // With these settings size and flow are shown in imperial units, but velocity stays in m/s. In
    // inches 25.4 mm is 1 and 3.175 mm is .125 (precision 3, with no leading zero). In gpm 40
    // l/min is 10.56688.
    units.SetDisplayUnits(false, true, false, true, true);
    d.Diameter = 25.4;
    EXPECT_EQ(line.GetSizeText("<> in, wall <>", '.', units), "1 in, wall .125"); // 3.175 mm = 0.125 in
    EXPECT_EQ(line.GetFlowText("<> %u", '.', units), "10.56688 gpm");
    EXPECT_EQ(line.GetVelocityText("<> %u", '.', units), "2.3 m/s");
}

TEST(PipeTexts, Precisions) {
    // The cases cover each precision rule. 0 gives six significant digits, and a tiny negative
    // value prints as "0". A positive precision fixes that many decimals. A negative precision
    // rounds to a whole number, so 7.6 becomes 8. Precision 5000 is capped at 18 decimals.
    struct TCase {
        int32_t Precision;
        double Value;
        const char* Text;
    } cases[] = {{0, 10, "10"},
                 {0, 1.234567, "1.23457"},
                 {0, -0.000001, "0"},
                 {1, 2.25, "2.3"},
                 {2, 1, "1.00"},
                 {-3, 7.6, "8"},
                 {3, 1234567.891, "1234568.000"},
                 {5000, 0.5, "0.500000000000000000"}};
    for (const TCase& c : cases)
        EXPECT_EQ(FormatMeasure(c.Precision, c.Value), c.Text) << c.Precision << " " << c.Value;
}

TEST(PipeTexts, SheetReferenceText) {
    TSymbolObjectConnectionLineRef ref;
    // When SheetNameMate keeps its default, the "<>" is left unfilled.
    EXPECT_EQ(ref.GetSizeText("See Sheet <>"), "See Sheet <>");
    ref.fData.SheetNameMate = 2;
    // The sheet is shown counting from 1, so SheetNameMate 2 reads "See Sheet 3".
    EXPECT_EQ(ref.GetSizeText("See Sheet <>"), "See Sheet 3");
    ref.fData.SheetNameMate = INT32_MAX;
    // INT32_MAX plus one prints as 2147483648, so the sum does not wrap to a negative number.
    EXPECT_EQ(ref.GetSizeText("<>"), "2147483648");
}

// --- tagged draw points ------------------------------------------------------------------------

TEST(TaggedDrawPoints, CrossingsInDistanceOrderAndCornersWin) {
    // Crossings stored out of order; one coincides with a corner, one is stored twice.
    auto line = MakeLine({{0, 0}, {0, 100}, {100, 100}}, {{0, 70}, {0, 20}, {0, 100}, {50, 100}, {0, 20}});
    // Corners and crossings are merged by distance along the line. The second (0, 20) is dropped,
    // and the crossing at (0, 100) adds no entry beside the corner there.
    const auto items = line->MakeTmpDrawPoints().Items;
    std::vector<std::pair<TPoint, bool>> got;
    for (const TTaggedPoint& t : items)
        got.push_back({t.Pt, t.Tag != TagCorner});
    EXPECT_EQ(got, (std::vector<std::pair<TPoint, bool>>{{{0, 0}, false},
                                                         {{0, 20}, true},
                                                         {{0, 70}, true},
                                                         {{0, 100}, false},
                                                         {{50, 100}, true},
                                                         {{100, 100}, false}}));
    // (0, 100) lies in the boxes of both segment 0 and segment 1, and the later segment is chosen.
    EXPECT_EQ(line->FindSegment({0, 100}), 1); // the highest segment whose box holds it
    EXPECT_EQ(line->FindSegment({7, 7}), -1);
}

// --- drawing -----------------------------------------------------------------------------------

class LineDrawing : public ::testing::Test {
protected:
    TRecordingSurface surface;
    // The canvas draws on the recording surface, so each paint call can be checked as text.
    TSymbolCanvas canvas{&surface};
    void SetUp() override {
        canvas.fSize = {400, 400};
        // Groups are not drawn unless a test changes the mode, as GroupPenThickAndTwoColours does.
        canvas.fSymbolGroupDrawMode = drawNoGroups1;
    }
    std::vector<std::string> Draw(TSymbolObject& o, TSymbolDrawMode mode = sdmNormal) {
        // Calls are cleared first, so each Draw returns only its own shapes. Pen and brush state
        // stays readable through surface.
        surface.ClearCalls();
        o.DrawSymbol(canvas, mode, false, nullptr);
        std::vector<std::string> shapes;
        for (const std::string& c : surface.Calls())
            if (c.rfind("MoveTo", 0) == 0 || c.rfind("LineTo", 0) == 0 || c.rfind("Arc", 0) == 0 ||
                c.rfind("Ellipse", 0) == 0)
                shapes.push_back(c);
        return shapes;
    }
};

TEST_F(LineDrawing, JumpArcBridgesTheGapOnTheVerticalLine) {
    // Vertical from (100, 0) to (100, 200), crossed at (100, 100); the screen is 400 high.
    auto vertical = MakeLine({{100, 0}, {100, 200}}, {{100, 100}}, jmVertRight);
    // The crossing at model y 100 is at screen y 300. The arc box is 90..111 by 290..311 (radius
    // 10, right and bottom edges +1). The gap ends at 310 and 290, so the line runs 400 to 310,
    // then 290 to 200.
    const std::string arc = "Arc 90 290 111 311 100 310 100 290"; // from below to above: bulges right
    EXPECT_EQ(Draw(*vertical), (std::vector<std::string>{arc, "MoveTo 100 400", "LineTo 100 310", arc,
                                                         "MoveTo 100 290", "LineTo 100 200"}));
    auto horizontal = MakeLine({{0, 100}, {200, 100}}, {}, jmVertRight);
    EXPECT_EQ(Draw(*horizontal), (std::vector<std::string>{"MoveTo 0 300", "LineTo 200 300"}));
}

TEST_F(LineDrawing, ArcDirectionOfEachMode) {
    struct TCase {
        TJumpMode Mode;
        Points Line;
        const char* Arc;
    } cases[] = {
        {jmVertLeft, {{100, 0}, {100, 200}}, "Arc 90 290 111 311 100 290 100 310"},
        {jmHorzUp, {{0, 100}, {200, 100}}, "Arc 90 290 111 311 110 300 90 300"},
        {jmHorzDown, {{0, 100}, {200, 100}}, "Arc 90 290 111 311 90 300 110 300"},
    };
    for (const TCase& c : cases) {
        auto line = MakeLine(c.Line, {{100, 100}}, c.Mode);
        auto calls = Draw(*line);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), c.Arc) << int(c.Mode);
    }
}

TEST_F(LineDrawing, ScaleAndZoomSizeTheJump) {
    auto line = MakeLine({{100, 0}, {100, 200}}, {{100, 100}}, jmVertRight);
    line->fScale = 2;
    canvas.fZoom = 0.5;
    // Gap of 20 units each side, arc of radius Round(10 x 2 x 0.5) = 10 pixels.
    const std::string arc = "Arc 40 140 61 161 50 160 50 140";
    EXPECT_EQ(Draw(*line), (std::vector<std::string>{arc, "MoveTo 50 200", "LineTo 50 160", arc,
                                                     "MoveTo 50 140", "LineTo 50 100"}));
}

TEST_F(LineDrawing, CachedPiecesFollowTheModelNotThePaint) {
    auto line = MakeLine({{100, 0}, {100, 200}}, {{100, 100}}, jmVertRight);
    line->CacheDrawPoints();
    EXPECT_TRUE(line->HasDrawCache());
    // Drawn from the cache made by CacheDrawPoints.
    const auto cached = Draw(*line);
    line->fCrossPoints.Items.clear();
    // Once the cache is invalidated, the drawing follows the cleared crossings and shows a plain
    // line.
    line->InvalidateDrawCache();
    EXPECT_NE(Draw(*line), cached);
    EXPECT_EQ(Draw(*line), (std::vector<std::string>{"MoveTo 100 400", "LineTo 100 200"}));
}

TEST_F(LineDrawing, NoJumpsWithoutJumpModeOrWithFewPoints) {
    // With jmNone the crossing at (0, 50) is ignored and the polyline is drawn whole.
    auto line = MakeLine({{0, 0}, {0, 100}, {100, 100}}, {{0, 50}}, jmNone);
    EXPECT_EQ(Draw(*line), (std::vector<std::string>{"MoveTo 0 400", "LineTo 0 300", "LineTo 100 300"}));
    // A line of one point draws nothing at all.
    auto single = MakeLine({{5, 5}}, {}, jmVertRight);
    EXPECT_TRUE(Draw(*single).empty());
}

TEST_F(LineDrawing, GroupPenThickAndTwoColours) {
    auto line = MakeLine({{0, 0}, {200, 0}}, {}, jmNone);
    line->EditMainGroupData().Code = "Control";
    line->EditMainGroupData().Color = RGBColor(0, 0, 200);
    line->EditMainGroupData().SymLineStyle = symlinestyleDashed;
    line->EditMainGroupData().TwoColorMode = true;
    line->EditMainGroupData().SecondColor = RGBColor(200, 0, 0);
    canvas.fSymbolGroupDrawMode = drawMainGroups;
    Draw(*line);
    // #0000C8 and #C80000 are the two colours set above (200 blue, 200 red). Group drawing uses
    // width 2 in both.
    auto pens = surface.CallsStartingWith("Pen ");
    bool thickFirst = false, thickSecond = false;
    for (const std::string& p : pens) {
        thickFirst |= p == "Pen #0000C8 solid 2 copy";
        thickSecond |= p == "Pen #C80000 solid 2 copy";
    }
    EXPECT_TRUE(thickFirst);
    EXPECT_TRUE(thickSecond); // dashes alternate with the second colour
    // After drawing, the pen is left at width 1.
    EXPECT_EQ(surface.Pen().Width, 1);
    // Pieces of the dash pattern, not one line.
    EXPECT_GT(surface.CallsStartingWith("LineTo").size(), 2u);

    // With thick lines off, even a highlighted draw sets no pen of width 2.
    canvas.fThickConnectionLines = false;
    Draw(*line, sdmHighlight);
    for (const std::string& p : surface.CallsStartingWith("Pen "))
        EXPECT_EQ(p.find(" 2 copy"), std::string::npos) << p;
}

TEST_F(LineDrawing, NodeSizeAndFill) {
    TSymbolObjectConnectionNode node;
    node.fP1 = {100, 100};
    // A default node is a circle of radius 5 around the screen point (100, 300), drawn with no
    // fill.
    EXPECT_EQ(Draw(node), (std::vector<std::string>{"Ellipse 95 295 106 306"}));
    EXPECT_EQ(surface.Brush().Style, TBrushStyle::Clear);
    node.fInMainSymbol = usedInMainSymbol | usedInSchematicMainSymbol;
    node.fFill = true;
    // A filled node in the main symbol is larger (92..109) and is filled in the pen colour.
    EXPECT_EQ(Draw(node), (std::vector<std::string>{"Ellipse 92 292 109 309"}));
    EXPECT_EQ(surface.Brush().Style, TBrushStyle::Solid);
    EXPECT_EQ(surface.Brush().Color, surface.Pen().Color);
    node.fSymbolObjectSubType = soDot;
    // The soDot subtype draws nothing through this path.
    EXPECT_TRUE(Draw(node).empty());
}

TEST_F(LineDrawing, SheetReferenceSegment) {
    TSymbolObjectConnectionLineRef ref;
    ref.fP1 = {0, 0};
    ref.fP2 = {0, 200};
    Draw(ref);
    // The border pattern: dash-dot pieces, not one line.
    EXPECT_GT(surface.CallsStartingWith("LineTo").size(), 2u);
    ref.fSymLineStyle = symlinestyleSolid;
    // With the solid style, the segment is drawn as one MoveTo/LineTo pair.
    EXPECT_EQ(Draw(ref), (std::vector<std::string>{"MoveTo 0 400", "LineTo 0 200"}));
}

// --- hits and extents --------------------------------------------------------------------------

TEST(ConnectionLineGeometry, HitTestsAndExtents) {
    auto line = MakeLine({{0, 0}, {0, 100}, {100, 100}});
    // The tolerance is inclusive. At distance 4 with tolerance 4 it is a hit, and at 5 it is not.
    EXPECT_TRUE(line->HitTest({4, 50}, 4));
    EXPECT_FALSE(line->HitTest({5, 50}, 4));
    EXPECT_TRUE(line->HitTest({50, 97}, 4));
    // The corners are given in reverse order. The rectangle spans x 40..60 and y 80..120 and
    // crosses the segment at y 100.
    EXPECT_TRUE(line->HitTestRect(TRect({60, 120}, {40, 80}))); // crossing rectangle over a segment
    // This one spans y 80..90, short of the segment at y 100 and clear of x 0, so there is no hit.
    EXPECT_FALSE(line->HitTestRect(TRect({60, 90}, {40, 80})));
    EXPECT_TRUE(line->HitTestRect(TRect({-1, -1}, {101, 101})));
    // A line of one point has no segment, so it never hits.
    EXPECT_FALSE(MakeLine({{0, 0}})->HitTest({0, 0}, 10));

    TExtentsRect e = line->Extents({});
    EXPECT_TRUE(e.Defined);
    EXPECT_EQ(e.Left, 0);
    EXPECT_EQ(e.Right, 100);
    // Top is the largest y, 100, because model y grows upwards.
    EXPECT_EQ(e.Top, 100);
    line->fTemporaryHidden = temphiddenAll;
    // A fully hidden line gives no extents.
    EXPECT_FALSE(line->Extents({}).Defined);

    TSymbolObjectConnectionNode node;
    node.fP1 = {10, 10};
    // With tolerance 3 a node is hit out to 8 units from its centre, and at 9 it is not.
    EXPECT_TRUE(node.HitTest({18, 10}, 3));
    EXPECT_FALSE(node.HitTest({19, 10}, 3));
    // The extents of a node are its point alone, without the circle's radius.
    EXPECT_EQ(node.Extents({}).Right, 10);

    TSymbolObjectConnectionLineRef ref;
    ref.fP2 = {0, 100};
    // For a sheet reference, distance 3 with tolerance 3 is a hit, and 4 is not.
    EXPECT_TRUE(ref.HitTest({3, 50}, 3));
    EXPECT_FALSE(ref.HitTest({4, 50}, 3));
}

} // namespace
