// Drawing of the hydraulic element objects on the symbol canvas.
#include "objects/ElementObjects.h"
#include "objects/TextObjects.h"
#include "render/PointUtils.h"
#include "render/SymbolCanvas.h"

#include <cmath>
#include <cstdlib>

namespace {

// The marks of converters and contacts are texts of their own, in the element's line type and,
// when it has one, its overruled colour, whatever the text style says.
void DrawTextMark(TSymbolCanvas& canvas, const TSymbolObject& owner, TSymbolDrawMode mode,
                  const TTextStyleList* styles, const TXYPoint& centre, double height, bool vertical,
                  std::string_view text) {
    TSymbolObjectText mark;
    mark.fP1 = XYPointToPoint(centre);
    mark.fCaptionList = {std::string(text)};
    mark.fHeight = Round(height);
    mark.fRotation = vertical ? 90 : 0;
    mark.fAlign = taMiddle;
    mark.fSymLineType = owner.fSymLineType;
    mark.fColorIsOverruled = owner.fColorIsOverruled;
    mark.fOverruledColor = owner.fOverruledColor;
    mark.fOverrideTextStyleSettings.UseStyleDefault = false;
    mark.fOverrideTextStyleSettings.UseStyleColor = false;
    mark.fOverrideTextStyleSettings.UseDefaultColor = !owner.fColorIsOverruled;
    mark.fOverrideTextStyleSettings.TextColor = owner.fOverruledColor;
    mark.Draw(canvas, mode, false, styles);
}

// P1 + (P2 - P1) / 2, as the elements take their middle.
TXYPoint MidPoint(const TPoint& p1, const TPoint& p2) {
    return {p1.X + (double(p2.X) - p1.X) / 2, p1.Y + (double(p2.Y) - p1.Y) / 2};
}

// Objects hidden in output are told apart on the screen by the helper colour.
bool InHelperColor(const TSymbolObject& obj, TSymbolDrawMode mode) {
    return mode == sdmNormal && obj.fHideInOutput;
}

} // namespace

// Returns false, drawing nothing, when the base draw refuses. Otherwise it draws the box, the
// stroke and the buttons from Geometry, so what is shown matches what HitTest picks.
bool TSymbolObjectSolenoid::DrawSymbol(TSymbolCanvas& canvas, TSymbolDrawMode mode, bool clip,
                                       const TTextStyleList* styles) {
    if (!TSymbolObject::DrawSymbol(canvas, mode, clip, styles)) return false;
    SetDrawColors(canvas, mode);
    DrawShapeParts(Geometry(), canvas, *this, mode);
    // The proportional arrow is drawn by a temporary two-point arrow object. It copies fill, line
    // type, line style and scale so that it looks like the solenoid. ProportionalArrow supplies
    // the same end points that FullGeometry uses for picking.
    if (HasOption(solProportional)) {
        TSymbolObject2Point arrow;
        arrow.fSymbolObjectSubType = soArrow;
        ProportionalArrow(arrow.fP1, arrow.fP2);
        arrow.fFill = fFill;
        arrow.fSymLineType = fSymLineType;
        arrow.fSymLineStyle = fSymLineStyle;
        arrow.fScale = fScale;
        arrow.DrawSymbol(canvas, mode, clip, styles);
    }
    return true;
}

bool TSymbolObjectOrifice::DrawSymbol(TSymbolCanvas& canvas, TSymbolDrawMode mode, bool clip,
                                      const TTextStyleList* styles) {
    if (!TSymbolObject::DrawSymbol(canvas, mode, clip, styles)) return false;
    SetDrawColors(canvas, mode);
    // A zero diameter leaves nothing to draw once the colours are set; Geometry and MarkGeometry
    // come back empty in that case as well.
    if (fP1 == fP2) return true;
    // The through line belongs to the restrictor, viscosity-independent and "None with Line"
    // options only.
    if (fOptions.test(ooValue1) || fOptions.test(ooValue2) || fOptions.test(ooLine)) {
        canvas.MoveTo(PointToXYPoint(fP1));
        canvas.LineTo(PointToXYPoint(fP2));
    }
    // Fill is left out while dragging. The brush is switched on for the circle only and switched
    // back off before the marks.
    const bool filled = (fFill || fOptions.test(ooFilled)) && mode != sdmDrag;
    if (filled) SetBrushStyle(canvas, true, mode);
    // The circle is shown for replaceable and filled orifices, and in every mode other than
    // sdmNormal. In sdmNormal without those options it appears only as a helper-colour mark when
    // text borders are shown.
    if (fOptions.test(ooReplaceable) || fOptions.test(ooFilled) || mode != sdmNormal) {
        canvas.DrawCircle(CenterPoint(), Radius());
    } else if (canvas.fShowTextBorders) {
        // The circle of an orifice that shows no circle of its own is a construction mark.
        const TPen pen = canvas.fCanvas->Pen();
        canvas.SetPenColor(canvas.DrawColor(dcHelper));
        canvas.DrawCircle(CenterPoint(), Radius());
        canvas.fCanvas->SetPen(pen);
    }
    if (filled) SetBrushStyle(canvas, false, mode);
    // The marks come after the circle so that they lie over its fill.
    DrawShapeParts(MarkGeometry(), canvas, *this, mode);
    return true;
}

bool TSymbolObjectElectric::DrawSymbol(TSymbolCanvas& canvas, TSymbolDrawMode mode, bool clip,
                                       const TTextStyleList* styles) {
    if (!TSymbolObject::DrawSymbol(canvas, mode, clip, styles)) return false;
    SetDrawColors(canvas, mode);
    // In sdmNormal a hidden-in-output arrow gets the helper colour for its pen, and below for its
    // brush too.
    const bool helper = InHelperColor(*this, mode);
    if (helper) canvas.SetPenColor(canvas.DrawColor(dcHelper));
    const auto q = GetDrawPoints();
    // One polyline runs through all eight points. Points 4, 5 and 6 also form the filled head.
    canvas.DrawLines(q);
    if (fFill) {
        SetBrushStyle(canvas, true, mode);
        // The helper brush replaces the fill brush that SetBrushStyle set, so a hidden arrow shows
        // no fill colour of its own.
        if (helper) canvas.fCanvas->SetBrush({canvas.DrawColor(dcHelper), TBrushStyle::Solid});
        const TPoint head[] = {canvas.ToPt(q[4]), canvas.ToPt(q[5]), canvas.ToPt(q[6])};
        canvas.fCanvas->Polygon(head);
        SetBrushStyle(canvas, false, mode);
    }
    return true;
}

bool TSymbolObjectSignalConverter::DrawSymbol(TSymbolCanvas& canvas, TSymbolDrawMode mode, bool clip,
                                              const TTextStyleList* styles) {
    if (!TSymbolObject::DrawSymbol(canvas, mode, clip, styles)) return false;
    SetDrawColors(canvas, mode);
    DrawShapeParts(Geometry(), canvas, *this, mode);
    // m is the letter size taken from the smaller box side. A degenerate box gives 0, and then
    // only the box and diagonal are drawn.
    const double m = GetM();
    if (m <= 0) return true;
    const bool vertical = !IsHorz();
    // With no output symbol, "**" takes the output half of the box.
    if (fOutputSignal == svOutputNone)
        DrawTextMark(canvas, *this, mode, styles, OutputCentre(), m, vertical, "**");
    // An actual input letter is drawn at three quarters of m, for example 15 for m = 20. The "*"
    // shown for svInputNone keeps the full size.
    const double letterHeight = fInputSignal == svInputNone ? m : 0.75 * m;
    DrawTextMark(canvas, *this, mode, styles, InputCentre(), letterHeight, vertical,
                 SignalConverterInputLetter(fInputSignal));
    return true;
}

bool TSymbolObjectElectricalContact::DrawSymbol(TSymbolCanvas& canvas, TSymbolDrawMode mode, bool clip,
                                                const TTextStyleList* styles) {
    if (!TSymbolObject::DrawSymbol(canvas, mode, clip, styles)) return false;
    SetDrawColors(canvas, mode);
    DrawShapeParts(Geometry(), canvas, *this, mode);
    const double m = GetM();
    // A contact without a type shows "**" in its middle instead of contact lines.
    if (fElectricalContact == ecNone && m > 0)
        DrawTextMark(canvas, *this, mode, styles, MidPoint(fP1, fP2), m, !IsHorz(), "**");
    return true;
}

void TSymbolObjectHose::PrepareDraw(TSymbolCanvas& canvas, TSymbolDrawMode mode,
                                    const TTextStyleList* styles) {
    // The hose-type attributes are refreshed before the base preparation. This way their text, and
    // the extents reset with it, already reflect the canvas's decimal separator and display units.
    UpdateHoseTypeAttributes(canvas.fDecimalSeparator, canvas.fDisplayUnits);
    TSymbolObject2Point::PrepareDraw(canvas, mode, styles);
}

bool TSymbolObjectHose::UpdateHoseTypeAttributes(char decimalSeparator, const TDisplayUnits& units) {
    bool changed = false;
    std::string caption;
    // Only child attributes of the hose-type kind are touched; any other child is skipped.
    for (const auto& child : fSymbolObjectList) {
        if (child->AttributeKind() != saHoseType) continue;
        auto* attribute = dynamic_cast<TSymbolObjectAttribute*>(child.get());
        if (!attribute) continue;
        // The caption is built only once, and only when such an attribute exists.
        if (caption.empty()) caption = HoseType(decimalSeparator, units);
        if (attribute->fValue == caption) continue;
        attribute->fValue = caption;
        // Its box was measured for the old text.
        attribute->ResetExtents();
        changed = true;
    }
    // Reports whether any attribute text changed.
    return changed;
}

bool TSymbolObjectHose::DrawSymbol(TSymbolCanvas& canvas, TSymbolDrawMode mode, bool clip,
                                   const TTextStyleList* styles) {
    if (!TSymbolObject::DrawSymbol(canvas, mode, clip, styles)) return false;
    SetDrawColors(canvas, mode);
    const TXYPoint p1 = PointToXYPoint(fP1), p2 = PointToXYPoint(fP2);
    if (fFill) SetBrushStyle(canvas, true, mode);
    // The end dots are drawn even when P1 equals P2, where no arc follows.
    canvas.DrawCircle(p1, DotRadius());
    canvas.DrawCircle(p2, DotRadius());
    if (fFill) SetBrushStyle(canvas, false, mode);
    if (fP1 == fP2) return true;

    TXYPoint c;
    double r;
    GetCnterAndRadius(c, r);
    const double zoom = canvas.fZoom;
    // The radius and centre are checked in device units, because the surface's coordinate limit
    // applies there.
    const double rho = r * zoom;
    const TPoint dc = canvas.ToPt(c);
    // An arc too large for the surface's coordinates is drawn by its chords as a short one is.
    const bool fits = std::isfinite(rho) && std::abs(dc.X) + rho <= SafeDeviceCoord &&
                      std::abs(dc.Y) + rho <= SafeDeviceCoord;
    // A true arc is drawn only when the chord spans at least 40 device units. For example, a
    // 30-unit hose at zoom 1 falls through to the polyline through the five intermediate points.
    if (PointDist(fP1, fP2) * zoom >= 40 && fits) {
        // The arc runs from P2 to P1, as the Arc part in Geometry does, so drawing and picking
        // take the same side of the circle.
        canvas.DrawArc(c, p2, p1, r);
        return true;
    }
    canvas.MoveTo(p1);
    for (const TXYPoint& p : IntermediatePoints())
        canvas.LineTo(p);
    canvas.LineTo(p2);
    return true;
}
