/*
 * Checks item-number balloons, leaders and revision triangles: how captions are built from main
 * and sub numbers, how record keys are read while unreadable values are ignored, how layouts and
 * defaults apply, and which device calls each drawing records. Draw tests go through
 * AnnotationDraw, which clears the recording surface, draws onto an 800 x 600 canvas and returns
 * the shape calls as strings, so each expectation compares them whole. Drawing also fills each
 * balloon's extents and arrow start point. The tests on arrows, hits and extents therefore draw
 * first and then read those fields.
 */
#include "model/JsonWriter.h"
#include "model/KeyValues.h"
#include "objects/AnnotationObjects.h"
#include "render/RecordingSurface.h"
#include "render/SymbolCanvas.h"

#include <gtest/gtest.h>

#include "support/Records.h"

#include "support/DrawCalls.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Zoom 1 and Y up: drawing (x, y) lands on device (x, 600 - y). The recording surface measures
// every character 0.6 of the font height wide; a height of 30 units is a font of 40 pixels.
class AnnotationDraw : public ::testing::Test {
public:
    // Every call the canvas makes is stored here as a text line, which Calls, Pen and
    // CallsStartingWith read back.
    TRecordingSurface Surface;
    TSymbolCanvas Canvas{&Surface};
    // The size supplies the 600 in device y = 600 - y.
    void SetUp() override { Canvas.fSize = {800, 600}; }
    std::vector<std::string> Draw(TSymbolObject& obj, TSymbolDrawMode mode = sdmNormal,
                                  bool keepBrush = false) {
        // Cleared first so the result holds only this draw's calls, not those of an earlier Draw
        // in the same test.
        Surface.ClearCalls();
        obj.Draw(Canvas, mode, false, nullptr);
        // Brush calls are kept only when keepBrush asks for them, as the arrow test does to see
        // the fill colour.
        return ShapeCalls(Surface, keepBrush);
    }
};

// Only the anchor and the numbers are set, so border, alignment and layout keep the item's
// defaults until a test overrides them.
std::unique_ptr<TSymbolObjectItemNumber> ItemAt(TPoint p, std::string main, std::string sub = {}) {
    auto item = std::make_unique<TSymbolObjectItemNumber>();
    item->fP1 = p;
    item->fMainNumber = std::move(main);
    item->fSubNumber = std::move(sub);
    return item;
}

// ---------------------------------------------------------------------------------------------
// Captions and keys

TEST(LeaderCaptions, CaptionBillOfMaterialsAndLines) {
    // One row per caption: what GetCaption, BOMCaption and CreateCaptionList should give for these
    // numbers and this orientation.
    struct TCase {
        const char* Main;
        const char* Sub;
        TItemNumberOrientationType Orientation;
        const char* Caption;
        const char* BOM;
        std::vector<std::string> Lines;
    };
    // A bar splits a number into lines. Horizontally, the last piece of the main number and the
    // first piece of the sub number share a line joined by a dot, so "1|2" and "3|4" give "1",
    // "2.3", "4". Vertically, each piece stands on its own line and no dot appears. The
    // bill-of-materials caption drops the bars ("12.34"), an empty sub number adds no dot, and
    // empty numbers give no lines at all.
    const TCase cases[] = {
        {"12", "3", itemorientationHorz, "12.3", "12.3", {"12.3"}},
        {"12", "", itemorientationHorz, "12", "12", {"12"}},
        {"1|2", "3|4", itemorientationHorz, "1|2.3|4", "12.34", {"1", "2.3", "4"}},
        {"1|2", "3", itemorientationVert, "1|2.3", "12.3", {"1", "2", "3"}},
        {"7", "", itemorientationVert, "7", "7", {"7"}},
        {"", "", itemorientationHorz, "", "", {}},
        {"", "", itemorientationVert, "", "", {}},
    };
    for (const TCase& c : cases) {
        TSymbolObjectLeader leader;
        leader.fMainNumber = c.Main;
        leader.fSubNumber = c.Sub;
        leader.fLayout.Orientation = c.Orientation;
        EXPECT_EQ(leader.GetCaption(), c.Caption) << c.Main << " " << c.Sub;
        EXPECT_EQ(leader.BOMCaption(), c.BOM) << c.Main << " " << c.Sub;
        // The orientation is printed as a number so a failing row names the layout it ran with.
        EXPECT_EQ(leader.CreateCaptionList(), c.Lines) << c.Main << " " << c.Sub << " " << int(c.Orientation);
    }
}

TEST(LeaderRecords, KeysAndBadValues) {
    TSymbolObjectLeader leader;
    // Rotation and ArrowEndPointY each appear twice, the second time unreadable, so the values
    // checked below are the first, readable ones.
    EXPECT_EQ(ReadRecord(leader, "  Rotation=90\r\n  Rotation=turned\r\n  MainNumber=12\r\n  SubNumber=3\r\n"
                                 "  HasArrow=Yes\r\n  ArrowEndPointX=-40\r\n  ArrowEndPointY=25\r\n"
                                 "  ArrowEndPointY=up\r\n  LeaderType=2\r\nEnd.\r\n"),
              "after");
    EXPECT_EQ(leader.fRotation, 90);
    EXPECT_EQ(leader.GetCaption(), "12.3");
    EXPECT_TRUE(leader.fHasArrow);
    EXPECT_EQ(leader.fArrowEndPoint, TPoint(-40, 25));
    // LeaderType=2 selects the second of the four layouts.
    EXPECT_EQ(leader.fLeaderType, layout_Item2);
    // Until the document hands out its layouts, the type's default stands in.
    EXPECT_EQ(leader.fLayout.Height, 20);
    EXPECT_EQ(leader.fLayout.Border, itemborderRectangle);

    TSymbolObjectItemNumber item;
    // BOMIndex=third is unreadable and leaves the 3 read before it.
    ReadRecord(item, "  MainNumber=5\r\n  BOMIndex=3\r\n  BOMIndex=third\r\nEnd.\r\n");
    EXPECT_EQ(item.fBOMIndex, 3);
    // No LeaderType key was read, so the item keeps its own default type, layout_Item1, where a
    // reset leader has layout_Leader.
    EXPECT_EQ(item.fLeaderType, layout_Item1);
    EXPECT_EQ(item.fSymbolObjectSubType, soItemNumber);
}

TEST(LeaderRecords, LeaderTypesOutsideTheFourLayoutsTakeTheDefault) {
    struct TCase {
        const char* Value;
        // The type expected after reading the same body into a leader and into an item number.
        TItemNumberLayouts Leader, Item;
    };
    // An unreadable number keeps what an earlier key set; a number past the layouts is damage.
    const TCase cases[] = {{"3", layout_Item3, layout_Item3},   {"4", layout_Leader, layout_Item1},
                           {"-1", layout_Leader, layout_Item1}, {"255", layout_Leader, layout_Item1},
                           {"two", layout_Item2, layout_Item2}, {"99999999999", layout_Item2, layout_Item2}};
    for (const TCase& c : cases) {
        // The body always sets 2 first, so an ignored value shows up as layout_Item2 rather than
        // as the default.
        const std::string body = "  LeaderType=2\r\n  LeaderType=" + std::string(c.Value) + "\r\nEnd.\r\n";
        TSymbolObjectLeader leader;
        TSymbolObjectItemNumber item;
        ReadRecord(leader, body);
        ReadRecord(item, body);
        EXPECT_EQ(leader.fLeaderType, c.Leader) << c.Value;
        EXPECT_EQ(item.fLeaderType, c.Item) << c.Value;
        // The leader's layout height follows whichever type it ended with, so reading the key also
        // reloads the layout.
        EXPECT_EQ(leader.fLayout.Height, DefaultItemNumberLayouts()[c.Leader].Height) << c.Value;
    }
}

TEST(LeaderRecords, LayoutsArrowsDefaultsAndDump) {
    auto item = ItemAt({0, 0}, "4");
    // Using Item3 with a changed height in the set shows that the layout is taken from the set
    // passed in, not from the defaults.
    item->fLeaderType = layout_Item3;
    TItemNumberLayoutSet layouts = DefaultItemNumberLayouts();
    layouts[layout_Item3].Height = 44;
    // The extents are marked defined beforehand so the check below can see UpdateItemLayout clear
    // them.
    item->fExtents = {{-5, -5}, {5, 5}, true};
    item->UpdateItemLayout(layouts);
    EXPECT_EQ(item->fLayout.Height, 44);
    EXPECT_FALSE(item->fExtents.Defined); // measured again in the new layout

    item->SetArrow({70, -20});
    EXPECT_TRUE(item->fHasArrow);
    EXPECT_EQ(item->fArrowEndPoint, TPoint(70, -20));
    // Each listed part must appear in the JSON. No draw has computed the arrow start yet, so it
    // still reads (0, 0).
    const std::string json = DumpOf(*item);
    for (const char* part :
         {"\"Class\":\"TSymbolObjectItemNumber\"", "\"MainNumber\":\"4\"", "\"SubNumber\":\"\"",
          "\"Rotation\":0", "\"Layout\":{\"Height\":44", "\"HasArrow\":true", "\"ArrowEndPoint\":[70, -20]",
          "\"ArrowStartPointTMP\":[0, 0]", "\"LeaderType\":\"layout_Item3\"", "\"BOMIndex\":-1"})
        EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
    item->RemoveArrow();
    EXPECT_FALSE(item->fHasArrow);

    item->fBOMIndex = 2;
    // SetDefaults resets index, type and layout together; the height 30 belongs to the
    // layout_Item1 default.
    item->SetDefaults();
    EXPECT_EQ(item->fBOMIndex, -1);
    EXPECT_EQ(item->fLeaderType, layout_Item1);
    EXPECT_EQ(item->fLayout.Height, 30);
    TSymbolObjectLeader leader;
    leader.fLeaderType = layout_Item2;
    // A leader's defaults differ from an item number's: its type goes back to layout_Leader and
    // its layer name is set.
    leader.SetDefaults();
    EXPECT_EQ(leader.fLeaderType, layout_Leader);
    EXPECT_EQ(leader.fLayerName, "Item number");
}

// ---------------------------------------------------------------------------------------------
// Balloon geometry

struct TBalloonCase {
    // Label printed with each failing case.
    const char* Name;
    TItemNumberBorderType Border;
    TTextAlign Align;
    int32_t Rotation;
    // Zero sizes the box from the text; 200 forces a box 200 wide about the anchor.
    int32_t FixedWidth;
    TItemNumberOrientationType Orientation;
    const char* Main;
    const char* Sub;
    // Expected corners of the extents the draw stores, in drawing units.
    TPoint C1, C2;
    std::vector<std::string> Calls;
};

// The anchor is (100, 100), device (100, 500). Text 30 high: a 40-pixel font, "gH" 40 high,
// "H" and each digit 24 wide, lines 38 apart.
TEST_F(AnnotationDraw, BalloonBoxTextAndBorderByLayout) {
    const std::vector<TBalloonCase> cases = {
        {"circled rectangle, centred",
         itemborderCircledRectangle,
         taMiddle,
         0,
         0,
         itemorientationHorz,
         "12",
         "",
         {52, 80},
         {148, 120},
         {"TextOut 76 480 12", "Lines 72 480 128 480", "Lines 128 519 72 519",
          "Arc 52 480 92 520 72 480 52 500", "Arc 108 480 148 520 148 500 128 480",
          "Arc 52 480 92 520 52 500 72 520", "Arc 108 480 148 520 128 520 148 500"}},
        {"rectangle, left: the text starts at the anchor",
         itemborderRectangle,
         taLeft,
         0,
         0,
         itemorientationHorz,
         "12",
         "",
         {88, 80},
         {160, 120},
         {"TextOut 100 480 12", "Rectangle 88 480 160 520"}},
        {"rounded rectangle, right: the text ends at the anchor",
         itemborderRoundedRectangle,
         taRight,
         0,
         0,
         itemorientationHorz,
         "12",
         "",
         {40, 80},
         {112, 120},
         {"TextOut 52 480 12", "Lines 50 480 102 480", "Lines 111 490 111 510", "Lines 102 519 50 519",
          "Lines 40 510 40 490", "Arc 40 480 60 500 50 480 40 490", "Arc 92 480 112 500 112 490 102 480",
          "Arc 40 500 60 520 40 510 50 520", "Arc 92 500 112 520 102 520 112 510"}},
        {"circle: twice the height wide, drawn with the width as radius",
         itemborderCircle,
         taMiddle,
         0,
         0,
         itemorientationHorz,
         "12",
         "",
         {70, 80},
         {130, 120},
         {"TextOut 76 480 12", "Ellipse 40 440 161 561"}},
        {"no border",
         itemborderNone,
         taMiddle,
         0,
         0,
         itemorientationHorz,
         "12",
         "",
         {76, 80},
         {124, 120},
         {"TextOut 76 480 12"}},
        {"fixed width",
         itemborderRectangle,
         taMiddle,
         0,
         200,
         itemorientationHorz,
         "12",
         "",
         {0, 80},
         {200, 120},
         {"TextOut 76 480 12", "Rectangle 0 480 200 520"}},
        {"turned a quarter: the box stands upright",
         itemborderRectangle,
         taMiddle,
         90,
         0,
         itemorientationHorz,
         "12",
         "",
         {80, 64},
         {120, 136},
         {"TextOut 80 524 12", "Rectangle 80 464 120 536"}},
        {"turned and left: the box lies above the anchor",
         itemborderRectangle,
         taLeft,
         90,
         0,
         itemorientationHorz,
         "12",
         "",
         {80, 88},
         {120, 160},
         {"TextOut 80 500 12", "Rectangle 80 440 120 512"}},
        {"stacked: main number over sub number",
         itemborderRectangle,
         taMiddle,
         0,
         0,
         itemorientationVert,
         "12",
         "3",
         {64, 61},
         {136, 139},
         {"TextOut 76 461 12", "TextOut 88 499 3", "Rectangle 64 461 136 539"}},
        {"no numbers: one blank line still has a height",
         itemborderRectangle,
         taMiddle,
         0,
         0,
         itemorientationHorz,
         "",
         "",
         {76, 80},
         {124, 120},
         {"TextOut 88 480  ", "Rectangle 76 480 124 520"}},
    };
    for (const TBalloonCase& c : cases) {
        // Each row draws a fresh item, so extents from an earlier row cannot carry over.
        auto item = ItemAt({100, 100}, c.Main, c.Sub);
        item->fLayout.Border = c.Border;
        item->fLayout.TextAlign = c.Align;
        item->fLayout.FixedWidth = c.FixedWidth;
        item->fLayout.Orientation = c.Orientation;
        item->fRotation = c.Rotation;
        EXPECT_EQ(Draw(*item), c.Calls) << c.Name;
        // Asserted rather than expected, because the corner checks below mean nothing if the draw
        // did not measure.
        ASSERT_TRUE(item->fExtents.Defined) << c.Name;
        EXPECT_EQ(item->fExtents.C1, c.C1) << c.Name;
        EXPECT_EQ(item->fExtents.C2, c.C2) << c.Name;
    }
}

TEST_F(AnnotationDraw, TurnedTextUsesAQuarterTurnedFontAndGoesBackUpright) {
    auto item = ItemAt({100, 100}, "12");
    item->fRotation = 90;
    Draw(*item);
    // At least two fonts are set: the turned one for the text and an upright one afterwards.
    const auto fonts = Surface.CallsStartingWith("Font");
    ASSERT_GE(fonts.size(), 2u);
    const auto text = std::find(Surface.Calls().begin(), Surface.Calls().end(), "TextOut 80 524 12");
    ASSERT_NE(text, Surface.Calls().end());
    // The font set just before the text carries 900 in the place where an upright font has 0.
    EXPECT_NE((text - 1)->find(" 900 "), std::string::npos) << *(text - 1);
    // The last font set is the 40-pixel upright one, so text drawn afterwards is not turned.
    EXPECT_NE(fonts.back().find(" 40 0 "), std::string::npos) << fonts.back();
}

TEST_F(AnnotationDraw, BorderlessBalloonsShowAFrameWhileDragged) {
    auto item = ItemAt({100, 100}, "12");
    item->fLayout.Border = itemborderNone;
    // With no border, a drag still draws the rectangle of the measured box (76, 80)-(124, 120).
    EXPECT_EQ(Draw(*item, sdmDrag),
              (std::vector<std::string>{"TextOut 76 480 12", "Rectangle 76 480 124 520"}));
}

TEST_F(AnnotationDraw, SecondAndThirdLayoutsCarryTheirNumberInTheHelperColour) {
    // The helper colour is read from the canvas, so the test follows whatever colour the canvas
    // gives dcHelper.
    const std::string helper = ColorText(Canvas.DrawColor(dcHelper));
    for (const TItemNumberLayouts type : {layout_Item2, layout_Item3}) {
        auto item = ItemAt({100, 100}, "7");
        item->fLeaderType = type;
        item->fLayout = DefaultItemNumberLayouts()[type];
        // 20 high: a 27-pixel font, the box 32 x 27 about the anchor, the text 13.5 above it
        // (rounded to even); the number 8 high is 11 pixels.
        const std::string number = type == layout_Item2 ? "2" : "3";
        // The layout number is written first, starting at the box's right edge (x 116), before the
        // item's own text and its border.
        EXPECT_EQ(Draw(*item), (std::vector<std::string>{"TextOut 116 476 " + number, "TextOut 92 486 7",
                                                         "Rectangle 84 487 116 513"}));
        const auto& calls = Surface.Calls();
        const auto at = std::find(calls.begin(), calls.end(), "TextOut 116 476 " + number);
        // The call just before the number sets an 11-pixel font in the helper colour.
        EXPECT_NE((at - 1)->find("Font Arial 11 0 - " + helper), std::string::npos) << *(at - 1);
        EXPECT_EQ(ShapeCalls(Surface).size(), 3u);
        // While dragging there is no number.
        EXPECT_EQ(Draw(*item, sdmDrag).front(), "TextOut 92 486 7");
    }
}

TEST_F(AnnotationDraw, OnlyItemNumberAndLeaderSubTypesDraw) {
    TSymbolObjectLeader leader;
    leader.fP1 = {100, 100};
    leader.fMainNumber = "1";
    EXPECT_FALSE(Draw(leader).empty());
    // Any subtype other than item number or leader makes Draw record no shapes, even though a
    // number is set.
    leader.fSymbolObjectSubType = soText;
    EXPECT_TRUE(Draw(leader).empty());
}

TEST_F(AnnotationDraw, HiddenInOutputDrawsInTheHelperColour) {
    auto item = ItemAt({100, 100}, "12");
    // A hidden object is still drawn on the screen, but in the helper colour; both the text's font
    // and the last pen carry that colour.
    item->fHideInOutput = true;
    Draw(*item);
    const std::string helper = ColorText(Canvas.DrawColor(dcHelper));
    const auto& calls = Surface.Calls();
    const auto text = std::find(calls.begin(), calls.end(), "TextOut 76 480 12");
    ASSERT_NE(text, calls.end());
    EXPECT_NE((text - 1)->find(helper), std::string::npos) << *(text - 1);
    EXPECT_EQ(ColorText(Surface.Pen().Color), helper);
}

TEST_F(AnnotationDraw, TinyZoomDrawsTheBorderButNoText) {
    auto item = ItemAt({100, 100}, "12");
    item->fLayout.Border = itemborderRectangle;
    Canvas.fZoom = 0.04; // 30 units at 1.2 points; the box (64, 80)-(136, 120)
    // Only the border is recorded; at this zoom the text is left out.
    EXPECT_EQ(Draw(*item), (std::vector<std::string>{"Rectangle 3 19 5 21"}));
}

// ---------------------------------------------------------------------------------------------
// Arrows

TEST_F(AnnotationDraw, ArrowLeavesTheSideNearestItsEnd) {
    // The circled box of "12" is (52, 80)-(148, 120): side middles left (52, 100), bottom
    // (100, 80), right (148, 100), top (100, 120).
    struct TCase {
        TPoint End, Start;
    };
    // Worked for (-50, 180): the left middle (52, 100) is 102 across and 80 down, about 130 away,
    // while the top middle (100, 120) is 150 across and 60 down, about 162, so the left side wins.
    // For (76, 90), inside the box, the left and bottom middles are both 24 and 10 away (26), and
    // the left one is taken.
    const TCase cases[] = {{{0, 100}, {52, 100}},    {{100, 0}, {100, 80}},   {{300, 100}, {148, 100}},
                           {{100, 300}, {100, 120}}, {{-50, 180}, {52, 100}}, {{76, 90}, {52, 100}}};
    for (const TCase& c : cases) {
        auto item = ItemAt({100, 100}, "12");
        item->SetArrow(c.End);
        Draw(*item);
        // The start point is checked after Draw, which computes it from the measured box.
        EXPECT_EQ(item->fArrowStartPointTMP, c.Start) << c.End.X << "," << c.End.Y;
    }
}

TEST_F(AnnotationDraw, ArrowIsAFilledArrowInTheLineColour) {
    auto item = ItemAt({100, 100}, "12");
    item->SetArrow({0, 100});
    // keepBrush is on so the arrowhead's fill brush appears among the calls.
    const std::vector<std::string> shapes = Draw(*item, sdmNormal, true);
    // Worked: the shaft runs from the left middle, device (52, 500), to x 20. The head is 20 long
    // and 10 wide: its base lies at x 20 from y 495 to 505 and its tip on the end point (0, 500).
    const std::vector<std::string> arrow = {
        "Lines 52 500 20 500",
        "Brush " + ColorText(Canvas.fCanvasColors.LineTypeColors[symlinetypeLine]) + " solid",
        "Polygon 20 505 20 495 0 500"};
    // The three calls must appear together, in this order, somewhere in the drawing.
    const auto at = std::search(shapes.begin(), shapes.end(), arrow.begin(), arrow.end());
    EXPECT_NE(at, shapes.end());
    // The border after it is drawn in the object's own colour again.
    EXPECT_EQ(ColorText(Surface.Pen().Color),
              ColorText(Canvas.fCanvasColors.LineTypeColors[symlinetypeItemNumber]));

    // An open arrow sets no solid brush anywhere in the drawing.
    item->fLayout.FilledArrow = false;
    const std::vector<std::string> open = Draw(*item, sdmNormal, true);
    EXPECT_EQ(std::count_if(open.begin(), open.end(),
                            [](const std::string& s) { return s.find(" solid") != std::string::npos; }),
              0);
}

TEST_F(AnnotationDraw, CircledBalloonArrowStartsOnTheCircle) {
    auto item = ItemAt({100, 100}, "12");
    item->fLayout.Border = itemborderCircle; // 60 wide: the circle has radius 60
    item->SetArrow({300, 100});
    Draw(*item);
    // The start lies where the line to the end crosses the circle: 100 + 60 = 160 on the way to
    // (300, 100).
    EXPECT_EQ(item->fArrowStartPointTMP, TPoint(160, 100));
    item->SetArrow({130, 100}); // inside the circle
    Draw(*item);
    // An end inside the circle gives no crossing, so the start stays at the anchor.
    EXPECT_EQ(item->fArrowStartPointTMP, TPoint(100, 100));
    item->SetArrow({100, 100}); // on the anchor: no direction to go
    Draw(*item);
    EXPECT_EQ(item->fArrowStartPointTMP, TPoint(100, 100));
}

TEST_F(AnnotationDraw, HitsExtentsAndRectanglesCoverBoxCircleAndArrow) {
    auto item = ItemAt({100, 100}, "12");
    // Before measuring, the anchor stands in for the box.
    EXPECT_TRUE(item->HitTest({102, 100}, 3));
    // 40 from the anchor is outside the tolerance of 3 while nothing has been measured.
    EXPECT_FALSE(item->HitTest({140, 100}, 3));
    item->SetArrow({-200, 100});
    // Drawing measures the box and the arrow, and that widens what the later hits and extents
    // cover.
    Draw(*item);
    EXPECT_TRUE(item->HitTest({140, 100}, 3));   // inside the box
    EXPECT_TRUE(item->HitTest({-100, 102}, 3));  // on the arrow
    EXPECT_FALSE(item->HitTest({-100, 110}, 3)); // beside it
    EXPECT_FALSE(item->HitTest({100, 130}, 3));  // above the box
    // Left -200 is the arrow's end; right 148, bottom 80 and top 120 are the circled box's edges.
    const TExtentsRect e = item->Extents({});
    EXPECT_EQ(e.Left, -200);
    EXPECT_EQ(e.Right, 148);
    EXPECT_EQ(e.Bottom, 80);
    EXPECT_EQ(e.Top, 120);
    // A window must hold the arrow too; a crossing rectangle need only touch it.
    EXPECT_FALSE(item->HitTestRect(TRect({40, 70}, {160, 130})));
    EXPECT_TRUE(item->HitTestRect(TRect({-210, 70}, {160, 130})));
    // With the first corner to the right of the second, the rectangle is crossing; around (-100,
    // 100) it touches only the arrow.
    EXPECT_TRUE(item->HitTestRect(TRect({-90, 90}, {-110, 110})));

    auto circled = ItemAt({100, 100}, "12");
    circled->fLayout.Border = itemborderCircle;
    Draw(*circled);
    EXPECT_TRUE(circled->HitTest({100, 150}, 1)); // within the circle, outside the box
    const TExtentsRect c = circled->Extents({});
    // The circle of radius 60 about (100, 100) reaches 40 and 160, beyond the measured box.
    EXPECT_EQ(c.Left, 40);
    EXPECT_EQ(c.Top, 160);
}

// ---------------------------------------------------------------------------------------------
// Revision triangles

TEST(RevisionTriangles, CornersExtentsAndHits) {
    TSymbolObjectRevTriangle t;
    const auto p = t.GetTrianglePoints();
    // Worked: each corner lies 40 from the point. The apex is straight up, and the base corners
    // sit 40 cos 30 = 34.641 to each side and 40 sin 30 = 20 below.
    EXPECT_NEAR(p[0].X, 0, 1e-9);
    EXPECT_NEAR(p[0].Y, 40, 1e-9);
    EXPECT_NEAR(p[1].X, -34.641, 1e-3);
    EXPECT_NEAR(p[1].Y, -20, 1e-9);
    EXPECT_NEAR(p[2].X, 34.641, 1e-3);
    EXPECT_NEAR(p[2].Y, -20, 1e-9);

    t.fP1 = {100, 200};
    // The offsets are rounded before the point is added: 34.641 becomes 35, giving 65 and 135.
    EXPECT_EQ(t.GetRoundedTrianglePoints(),
              (std::array<TPoint, 3>{TPoint(100, 240), TPoint(65, 180), TPoint(135, 180)}));
    const TExtentsRect e = t.Extents({});
    EXPECT_EQ(e.Left, 65);
    EXPECT_EQ(e.Right, 135);
    EXPECT_EQ(e.Bottom, 180);
    EXPECT_EQ(e.Top, 240);
    EXPECT_TRUE(t.HitTest({100, 200}, 1));  // inside
    // The base lies at y 180, so 3 below it is within the tolerance.
    EXPECT_TRUE(t.HitTest({100, 177}, 3));  // near the base
    EXPECT_FALSE(t.HitTest({100, 250}, 3)); // above the apex
    EXPECT_FALSE(t.HitTest({70, 230}, 3));  // beside the slope
    EXPECT_TRUE(t.HitTestRect(TRect({60, 250}, {140, 170})));
    // This window's bottom at 190 leaves the base at 180 outside, so it does not hold the
    // triangle.
    EXPECT_FALSE(t.HitTestRect(TRect({60, 250}, {140, 190})));
    EXPECT_TRUE(t.HitTestRect(TRect({140, 190}, {60, 250}))); // crossing
}

TEST(RevisionTriangles, NotesNumberAndDump) {
    TSymbolObjectRevTriangle t;
    // Each Note key adds a separate line, and the number comes from a nested attribute tagged
    // REVTRIANGLE NUMBER. The two End. lines close the attribute and then the triangle.
    EXPECT_EQ(ReadRecord(t, "  Point1X=5\r\n  Note=first line\r\n  Note=second line\r\n"
                            "Attribute:\r\n  Tag=REVTRIANGLE NUMBER\r\n  Value=B\r\nEnd.\r\nEnd.\r\n"),
              "after");
    EXPECT_EQ(t.fNoteList, (std::vector<std::string>{"first line", "second line"}));
    EXPECT_EQ(t.Number(), "B");
    // Reading also puts the triangle on its own layer.
    EXPECT_EQ(t.fLayerName, "Revision triangle");
    EXPECT_NE(DumpOf(t).find("\"NoteList\":[\"first line\",\"second line\"]"), std::string::npos)
        << DumpOf(t);
    t.SetDefaults();
    EXPECT_TRUE(t.fNoteList.empty());
}

TEST_F(AnnotationDraw, RevisionTriangleIsOnePolygonOrThreePatternedSides) {
    TSymbolObjectRevTriangle t;
    t.fP1 = {100, 200};
    // Solid lines draw the triangle as one polygon; drawing apex (100, 240) is device (100, 360).
    EXPECT_EQ(Draw(t), (std::vector<std::string>{"Polygon 100 360 65 420 135 420"}));
    t.fSymLineStyle = symlinestyleDashed;
    const std::vector<std::string> dashed = Draw(t);
    // A dashed style draws the sides as patterned lines, so no polygon call is left.
    EXPECT_TRUE(Surface.CallsStartingWith("Polygon").empty());
    EXPECT_GT(dashed.size(), 3u);
}

} // namespace
