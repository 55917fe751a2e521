/*
 * Reads, hit-tests, formats and dumps three kinds of drawing object: connection lines carrying
 * diameter, wall, flow and velocity data, nodes, and two-point references holding a mate and sheet
 * handles. Each LoadOwnKey first offers the key to its base class and returns false for keys it
 * does not know; legacy files carry fewer keys. A line's size, flow and velocity texts fill the
 * first "<>" of a template with FormatMeasure, which rounds a double to decimal text with its own
 * rules, and fill the first "%u" with a unit name. MakeTmpDrawPoints merges corners and crossing
 * points into one ordered list, which CacheDrawPoints stores in fTmpDrawPoints and marks valid.
 */
#include "components/ConnectionLines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "model/BOM.h"
#include "model/JsonWriter.h"
#include "model/KeyValues.h"
#include "objects/TextObjects.h"
#include "render/PointUtils.h"

using namespace std::string_view_literals;

namespace {

// Keys "X" and "Y" up to "END."; a missing or bad coordinate is 0.
TPoint ReadPointRecord(TRecordReader& reader) {
    TPoint p;
    std::string key, value;
    while (reader.NextKey(key, value, "END.")) {
        if (key == "X"sv)
            p.X = ParseRecordInt(value).value_or(0);
        else if (key == "Y"sv)
            p.Y = ParseRecordInt(value).value_or(0);
    }
    return p;
}

// A name not found in SymLineStyleNames gives the default style, not an error.
TSymLineStyle LineStyleOfName(const std::string& value) {
    int s = IndexOfName(value, SymLineStyleNames, SymLineStyleCount);
    return s < 0 ? symlinestyleDefault : TSymLineStyle(s);
}

// The sub-group keys that older files stored with every object that has groups.
bool LoadLegacyGroupKey(TSymbolObjectWithGroups& obj, const std::string& key, const std::string& value) {
    if (key == "SYMGROUPCOLOR"sv) {
        // A bad number leaves the colour as it was, yet the key still counts as read.
        if (auto v = ParseRecordInt(value)) obj.EditSubGroupData().Color = TColor(*v);
        return true;
    }
    if (key == "SYMGROUPLINE"sv) {
        obj.EditSubGroupData().SymLineStyle = LineStyleOfName(value);
        return true;
    }
    return false;
}

// Only the first match is replaced, so a template with two "<>" is filled in order by two calls.
void ReplaceFirst(std::string& text, std::string_view what, const std::string& by) {
    size_t p = text.find(what);
    if (p != std::string::npos) text.replace(p, what.size(), by);
}

void ReplaceFirstIgnoringCase(std::string& text, std::string_view what, const std::string& by) {
    // ASCII upper-casing keeps every byte in its place, so a match found in the copy sits at the
    // same offset in text and has what's length.
    const std::string upper = UpperAscii(text);
    size_t p = upper.find(UpperAscii(what));
    if (p != std::string::npos) text.replace(p, what.size(), by);
}

void DumpPointList(TJsonWriter& w, std::string_view key, const TPointList& list) {
    w.Key(key);
    w.BeginArray();
    for (const TPoint& p : list.Items)
        w.Point(p);
    w.EndArray();
}

struct TPointHash {
    size_t operator()(const TPoint& p) const {
        // Packs X into the high 32 bits and Y into the low 32, so distinct points give distinct
        // keys before hashing.
        return std::hash<uint64_t>()((uint64_t(uint32_t(p.X)) << 32) | uint32_t(p.Y));
    }
};

// A rectangle drawn with P2 left of P1 selects by crossing, where touching is enough; otherwise
// each HitTestRect below needs the object wholly inside.
bool IsCrossingRect(const TRect& rt) {
    return rt.P2.X < rt.P1.X;
}

} // namespace

std::string_view JumpModeIdent(TJumpMode mode) {
    static constexpr std::string_view names[] = {"jmNone", "jmVertRight", "jmVertLeft", "jmHorzUp",
                                                 "jmHorzDown"};
    // Any mode past jmHorzDown gets the jmNone name, so the table is never indexed out of range.
    return mode <= jmHorzDown ? names[mode] : names[0];
}

namespace {

// Fixed-point text of the value first cut to the significant digits, with exactly the decimals
// asked for; halves round away from zero, as the program's number output does.
std::string FixedText(double value, int significant, int decimals) {
    char buf[64];
    // Scientific form with significant - 1 digits after the point gives exactly `significant`
    // digits, already rounded once, as d.ddde±x.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
    std::string s(buf, r.ptr);
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) s.erase(0, 1);
    const size_t e = s.find('e');
    // The sign is already gone, so s starts with a digit, and the exponent starts right after the
    // 'e'.
    const int exponent = std::atoi(s.c_str() + e + 1);
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') digits += s[i];
    // digits holds 0.d1d2... x 10^(exponent + 1); the first `keep` of them are the value times
    // 10^decimals, rounded.
    const int keep = exponent + 1 + decimals;
    // The value is below half a unit of the last decimal, so no digit is kept and the result is
    // zero.
    if (keep < 0) {
        digits.clear();
    } else if (size_t(keep) < digits.size()) {
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            // The carry runs through trailing nines: 9.996 to 2 decimals keeps 999, turns it into
            // 000 and puts a 1 in front, giving 10.00.
            for (; i >= 0 && digits[size_t(i)] == '9'; --i)
                digits[size_t(i)] = '0';
            if (i >= 0)
                ++digits[size_t(i)];
            else
                digits.insert(digits.begin(), '1');
        }
    } else {
        // All significant digits fit, so zeros pad up to the decimals asked for: 1234567 to 2
        // decimals becomes 1234567.00.
        digits.append(size_t(keep) - digits.size(), '0');
    }
    // Leading zeros are dropped; an all-zero string becomes empty, which marks the value as zero.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    const bool zero = digits.empty();
    // Keeps at least one digit before the point: 0.004 to 2 decimals keeps no digit, becomes 000,
    // then 0.00.
    if (digits.size() <= size_t(decimals)) digits.insert(0, size_t(decimals) + 1 - digits.size(), '0');
    if (decimals > 0) digits.insert(digits.size() - size_t(decimals), ".");
    // A value that rounds to zero loses its minus sign, so -0.001 never shows as -0.00.
    return negative && !zero ? "-" + digits : digits;
}

} // namespace

std::string FormatMeasure(int32_t precision, double value, char decimalSeparator) {
    // NaN and infinities are printed as zero.
    if (!std::isfinite(value)) value = 0;
    std::string s;
    if (precision == 0) {
        // Precision 0 means free form: up to 15 significant digits and 5 decimals, then
        // TrimTrailingZeros shortens the text.
        s = FixedText(value, 15, 5);
        TrimTrailingZeros(s);
    } else {
        // The precision comes from the file: it is held to what a double can show, so that no
        // file can ask for endless digits.
        s = FixedText(value, 7, std::clamp(precision, 0, 18));
    }
    // The separator is swapped in only after rounding, so it has no effect on the digits.
    if (decimalSeparator != '.') std::replace(s.begin(), s.end(), '.', decimalSeparator);
    return s;
}

// ---------------------------------------------------------------------------------------------
// TSymbolObjectConnectionLine

void TSymbolObjectConnectionLine::SetDefaults() {
    TSymbolObjectWithGroups::SetDefaults();
    fO1 = fO2 = {};
    fPort1Handle = fPort2Handle = -1;
    fDrawPoints.Items.clear();
    fCrossPoints.Items.clear();
    fJumpMode = jmNone;
    fNonOrthoAllowed = false;
    fConnectionLineData = {};
    // The draw and cross points were just emptied, so any merged list built from them is out of
    // date.
    InvalidateDrawCache();
}

bool TSymbolObjectConnectionLine::LoadOwnKey(TRecordReader& reader, const std::string& key,
                                             const std::string& value) {
    const bool legacy = reader.IsLegacy();
    // The base class has first claim on every key; only keys it refuses are looked at here.
    if (TSymbolObjectWithGroups::LoadOwnKey(reader, key, value)) return true;
    TConnectionLineData& d = fConnectionLineData;
    // A default-built data record gives each field its fallback when a number cannot be parsed.
    const TConnectionLineData def;
    auto flt = [&](double& f, double fallback) { f = ParseRecordFloat(value, fallback); };
    auto prec = [&](int32_t& p, int32_t fallback) { p = ParseRecordInt(value).value_or(fallback); };
    if (key == "PORT1HANDLE"sv) {
        // An unparsable handle leaves the current one, which is -1 after SetDefaults.
        if (auto v = ParseRecordInt(value)) fPort1Handle = *v;
    } else if (key == "PORT2HANDLE"sv) {
        if (auto v = ParseRecordInt(value)) fPort2Handle = *v;
    } else if (key == "POINT:"sv) {
        // Each POINT: is a nested record. Points are appended in file order, which becomes the
        // polyline's order, so the merged draw list no longer matches.
        fDrawPoints.Items.push_back(ReadPointRecord(reader));
        InvalidateDrawCache();
    } else if (key == "CROSSPOINT:"sv) {
        fCrossPoints.Items.push_back(ReadPointRecord(reader));
        InvalidateDrawCache();
    } else if (key == "DIAMETER"sv) {
        flt(d.Diameter, def.Diameter);
    } else if (key == "PRECISIONDIAMETER"sv) {
        prec(d.PrecisionDiameter, def.PrecisionDiameter);
    } else if (key == "WALL"sv) {
        flt(d.Wall, def.Wall);
    } else if (key == "PRECISIONWALL"sv) {
        prec(d.PrecisionWall, def.PrecisionWall);
    } else if (legacy) {
        return LoadLegacyGroupKey(*this, key, value);
    } else if (key == "SYMGROUPLINE"sv) {
        fSymLineStyle = LineStyleOfName(value);
    } else if (key == "NONORTHOALLOWED"sv) {
        fNonOrthoAllowed = YesNoToBool(value);
    } else if (key == "FLOW"sv) {
        flt(d.Flow, def.Flow);
    } else if (key == "PRECISIONFLOW"sv) {
        prec(d.PrecisionFlow, def.PrecisionFlow);
    } else if (key == "VELOCITY"sv) {
        flt(d.Velocity, def.Velocity);
    } else if (key == "PRECISIONVELOCITY"sv) {
        prec(d.PrecisionVelocity, def.PrecisionVelocity);
    } else if (key == "FLOW2"sv) {
        flt(d.Flow2, def.Flow2);
    } else if (key == "PRECISIONFLOW2"sv) {
        prec(d.PrecisionFlow2, def.PrecisionFlow2);
    } else if (key == "VELOCITY2"sv) {
        flt(d.Velocity2, def.Velocity2);
    } else if (key == "PRECISIONVELOCITY2"sv) {
        prec(d.PrecisionVelocity2, def.PrecisionVelocity2);
    } else {
        return false;
    }
    return true;
}

bool TSymbolObjectConnectionLine::HitTest(TPoint pt, double minPickDistance) const {
    const auto& p = fDrawPoints.Items;
    // Segment i runs from point i-1 to point i; a line with fewer than two points is never hit.
    for (size_t i = 1; i < p.size(); ++i)
        if (PointSegmentDistance(pt, p[i - 1], p[i]) <= minPickDistance) return true;
    return false;
}

bool TSymbolObjectConnectionLine::HitTestRect(const TRect& rt) const {
    const auto& p = fDrawPoints.Items;
    if (p.size() < 2) return false;
    if (IsCrossingRect(rt)) {
        for (size_t i = 1; i < p.size(); ++i)
            if (SegmentMeetsRect(rt, p[i - 1], p[i])) return true;
        return false;
    }
    // Window selection needs every corner inside; with straight segments and a rectangle, that
    // puts the whole line inside.
    return std::all_of(p.begin(), p.end(), [&](const TPoint& q) { return PointInRect(q, rt); });
}

TExtentsRect TSymbolObjectConnectionLine::Extents(TExtentsRect current) const {
    // A fully hidden line adds nothing to the extents, not even its groups.
    if (fTemporaryHidden & temphiddenAll) return current;
    current = TSymbolObjectWithGroups::Extents(current);
    for (const TPoint& p : fDrawPoints.Items)
        ExtentsAddPoint(p, current);
    return current;
}

std::string TSymbolObjectConnectionLine::GetSizeText(const std::string& defaultSizeText,
                                                     char decimalSeparator,
                                                     const TDisplayUnits& units) const {
    const TConnectionLineData& d = fConnectionLineData;
    // The template's first "<>" takes the diameter and the next takes the wall, each in the size
    // unit chosen by units.
    std::string text = defaultSizeText;
    ReplaceFirst(text, "<>",
                 FormatMeasure(d.PrecisionDiameter, DisplayValue(TUnitKind::Size, d.Diameter, units),
                               decimalSeparator));
    std::string wall =
        FormatMeasure(d.PrecisionWall, DisplayValue(TUnitKind::Size, d.Wall, units), decimalSeparator);
    // Imperial wall thicknesses are written the way catalogues print them: ".125".
    if (!units.Size && wall.size() > 2 && wall[0] == '0') wall.erase(0, 1);
    ReplaceFirst(text, "<>", wall);
    return text;
}

namespace {
std::string ValueText(const std::string& defaultText, TUnitKind kind, double value, int32_t precision,
                      char decimalSeparator, const TDisplayUnits& units) {
    // The value fills the first "<>" and the unit name fills the first "%u" in either case; a
    // template missing one of them still gets the other filled.
    std::string text = defaultText;
    ReplaceFirst(text, "<>", FormatMeasure(precision, DisplayValue(kind, value, units), decimalSeparator));
    ReplaceFirstIgnoringCase(text, "%u", UnitText(kind, units.IsMetric(kind)));
    return text;
}
} // namespace

std::string TSymbolObjectConnectionLine::GetFlowText(const std::string& defaultFlowText,
                                                     char decimalSeparator,
                                                     const TDisplayUnits& units) const {
    return ValueText(defaultFlowText, TUnitKind::Flow, fConnectionLineData.Flow,
                     fConnectionLineData.PrecisionFlow, decimalSeparator, units);
}

std::string TSymbolObjectConnectionLine::GetFlow2Text(const std::string& defaultFlowText,
                                                      char decimalSeparator,
                                                      const TDisplayUnits& units) const {
    // Flow2 shares the flow template and unit with Flow; only the value and precision differ.
    return ValueText(defaultFlowText, TUnitKind::Flow, fConnectionLineData.Flow2,
                     fConnectionLineData.PrecisionFlow2, decimalSeparator, units);
}

std::string TSymbolObjectConnectionLine::GetVelocityText(const std::string& defaultVelocityText,
                                                         char decimalSeparator,
                                                         const TDisplayUnits& units) const {
    return ValueText(defaultVelocityText, TUnitKind::Velocity, fConnectionLineData.Velocity,
                     fConnectionLineData.PrecisionVelocity, decimalSeparator, units);
}

std::string TSymbolObjectConnectionLine::GetVelocity2Text(const std::string& defaultVelocityText,
                                                          char decimalSeparator,
                                                          const TDisplayUnits& units) const {
    return ValueText(defaultVelocityText, TUnitKind::Velocity, fConnectionLineData.Velocity2,
                     fConnectionLineData.PrecisionVelocity2, decimalSeparator, units);
}

TSymbolObjectAttribute* TSymbolObjectConnectionLine::AttributeChild(const TSymbolObject& owner,
                                                                    TSpecialAttribute attribute) {
    // The first matching child wins; nullptr when no child attribute has that kind.
    for (const auto& o : owner.fSymbolObjectList)
        if (auto* a = dynamic_cast<TSymbolObjectAttribute*>(o.get());
            a && a->IsSpecialAttribute() == attribute)
            return a;
    return nullptr;
}

namespace {
TSymbolObjectAttribute* LastArrow(const TSymbolObject& owner,
                                  std::initializer_list<TSpecialAttribute> kinds) {
    TSymbolObjectAttribute* last = nullptr;
    // Scans every child and keeps the last match, so when several arrows of one set are present
    // the latest in the list counts.
    for (const auto& o : owner.fSymbolObjectList)
        if (auto* a = dynamic_cast<TSymbolObjectAttribute*>(o.get()))
            if (std::find(kinds.begin(), kinds.end(), a->IsSpecialAttribute()) != kinds.end()) last = a;
    return last;
}
} // namespace

TSymbolObjectAttribute* TSymbolObjectConnectionLine::AttributeArrow() const {
    // The four first-arrow kinds; AttributeArrow2 looks up their second-set counterparts in the
    // same way.
    return LastArrow(*this, {saConnectionLineSingleArrow, saConnectionLineSingleRightArrow,
                             saConnectionLineDoubleArrow, saConnectionLineBothArrows});
}

TSymbolObjectAttribute* TSymbolObjectConnectionLine::AttributeArrow2() const {
    return LastArrow(*this, {saConnectionLineSingleArrow2, saConnectionLineSingleRightArrow2,
                             saConnectionLineDoubleArrow2, saConnectionLineBothArrows2});
}

int TSymbolObjectConnectionLine::FindSegment(const TPoint& pt) const {
    const auto& p = fDrawPoints.Items;
    // Searched from the last segment back, so a point on a corner shared by two segments belongs
    // to the later one; fewer than two points give -1 without entering the loop.
    for (int s = int(p.size()) - 2; s >= 0; --s)
        if (PointInRect(pt, TRect(p[size_t(s)], p[size_t(s) + 1]))) return s;
    return -1;
}

namespace {

// Looks points up in a list that grows: by scanning while it is short, by hashing once long.
class TPointSet {
public:
    // Index of the point, or -1.
    int64_t IndexOf(const std::vector<TTaggedPoint>& items, const TPoint& p) {
        // Below HashFrom items, a scan is cheaper than keeping a map.
        if (items.size() < HashFrom) {
            for (size_t k = 0; k < items.size(); ++k)
                if (items[k].Pt == p) return int64_t(k);
            return -1;
        }
        // Only items appended since the last call are indexed. This requires that the list only
        // grows at the end and that an entry keeps its point, which also ties each TPointSet to
        // one list.
        if (fIndexed < items.size()) {
            for (; fIndexed < items.size(); ++fIndexed)
                fIndex.emplace(items[fIndexed].Pt, fIndexed);
        }
        auto it = fIndex.find(p);
        return it == fIndex.end() ? -1 : int64_t(it->second);
    }

private:
    static constexpr size_t HashFrom = 32;
    std::unordered_map<TPoint, size_t, TPointHash> fIndex;
    size_t fIndexed = 0;
};

} // namespace

TTaggedPointList TSymbolObjectConnectionLine::MakeTmpDrawPoints() const {
    TTaggedPointList result;
    const auto& draw = fDrawPoints.Items;
    auto& items = result.Items;
    items.reserve(draw.size() + fCrossPoints.Items.size());
    // Without cross points, the list is just the corners in order.
    if (fCrossPoints.Items.empty()) {
        for (const TPoint& p : draw)
            items.push_back({TagCorner, p});
        return result;
    }
    // The cross points by segment, nearest to the segment's start first, equal distances in the
    // order of fCrossPoints; a repeated cross point counts once.
    struct TCrossing {
        int Segment;
        double Distance;
        TPoint Pt;
    };
    std::vector<TCrossing> crossings;
    {
        std::vector<TTaggedPoint> seen;
        TPointSet seenSet;
        for (const TPoint& c : fCrossPoints.Items) {
            // Repeated cross points are dropped before their segment is looked up.
            if (seenSet.IndexOf(seen, c) >= 0) continue;
            seen.push_back({0, c});
            const int s = FindSegment(c);
            // A cross point that lies on no segment is dropped; the distance is measured from the
            // segment's first point.
            if (s >= 0) crossings.push_back({s, PointDist(draw[size_t(s)], c), c});
        }
    }
    // stable_sort keeps the fCrossPoints order among equal distances.
    std::stable_sort(crossings.begin(), crossings.end(), [](const TCrossing& a, const TCrossing& b) {
        return a.Segment != b.Segment ? a.Segment < b.Segment : a.Distance < b.Distance;
    });
    // Worked through for corners (0,0),(10,0),(10,10) and cross points (5,0),(2,0),(10,3): the
    // result is corner (0,0), 0:(2,0), 0:(5,0), corner (10,0), 1:(10,3), corner (10,10).
    TPointSet present;
    size_t next = 0;
    for (size_t i = 0; i < draw.size(); ++i) {
        const TPoint& p = draw[i];
        // A corner already in the list, such as the end of a closed line or an earlier crossing,
        // is re-tagged as a corner in place rather than added twice.
        const int64_t at = present.IndexOf(items, p);
        if (at >= 0)
            items[size_t(at)] = {TagCorner, p};
        else
            items.push_back({TagCorner, p});
        // Crossings of segment i follow corner i and are tagged with i; one already present, for
        // example on a corner, is skipped.
        for (; next < crossings.size() && crossings[next].Segment == int(i); ++next)
            if (present.IndexOf(items, crossings[next].Pt) < 0)
                items.push_back({int32_t(i), crossings[next].Pt});
    }
    return result;
}

void TSymbolObjectConnectionLine::CacheDrawPoints() {
    // The merged list is rebuilt in full on every call.
    fTmpDrawPoints = MakeTmpDrawPoints();
    fTmpDrawPointsValid = true;
}

void TSymbolObjectConnectionLine::DumpFields(TJsonWriter& w) const {
    TSymbolObjectWithGroups::DumpFields(w);
    w.Field("O1", fO1);
    w.Field("O2", fO2);
    w.Field("Port1Handle", fPort1Handle);
    w.Field("Port2Handle", fPort2Handle);
    DumpPointList(w, "DrawPoints", fDrawPoints);
    DumpPointList(w, "CrossPoints", fCrossPoints);
    w.Field("JumpMode", JumpModeIdent(fJumpMode));
    w.Field("NonOrthoAllowed", fNonOrthoAllowed);
    const TConnectionLineData& d = fConnectionLineData;
    w.Key("ConnectionLineData");
    w.BeginObject();
    w.Field("Diameter", d.Diameter);
    w.Field("PrecisionDiameter", d.PrecisionDiameter);
    w.Field("Wall", d.Wall);
    w.Field("PrecisionWall", d.PrecisionWall);
    w.Field("Flow", d.Flow);
    w.Field("PrecisionFlow", d.PrecisionFlow);
    w.Field("Velocity", d.Velocity);
    w.Field("PrecisionVelocity", d.PrecisionVelocity);
    w.Field("Flow2", d.Flow2);
    w.Field("PrecisionFlow2", d.PrecisionFlow2);
    w.Field("Velocity2", d.Velocity2);
    w.Field("PrecisionVelocity2", d.PrecisionVelocity2);
    w.EndObject();
}

// ---------------------------------------------------------------------------------------------
// TSymbolObjectConnectionNode

void TSymbolObjectConnectionNode::SetDefaults() {
    TSymbolObjectWithGroups::SetDefaults();
    fManuallyInserted = false;
}

bool TSymbolObjectConnectionNode::LoadOwnKey(TRecordReader& reader, const std::string& key,
                                             const std::string& value) {
    if (TSymbolObjectWithGroups::LoadOwnKey(reader, key, value)) return true;
    // In legacy files only the old group keys follow; MANUALLYINSERTED is read from current files
    // only.
    if (reader.IsLegacy()) return LoadLegacyGroupKey(*this, key, value);
    if (key == "MANUALLYINSERTED"sv) {
        fManuallyInserted = YesNoToBool(value);
        return true;
    }
    return false;
}

bool TSymbolObjectConnectionNode::HitTest(TPoint pt, double minPickDistance) const {
    // fP1 is the centre; the pick distance widens the radius.
    return PointIsNear(pt, fP1, Radius() + minPickDistance);
}

bool TSymbolObjectConnectionNode::HitTestRect(const TRect& rt) const {
    // Crossing selection needs the circle to touch the rectangle; window selection needs all of it
    // inside.
    return IsCrossingRect(rt) ? CircleMeetsRect(rt, fP1, Radius()) : CircleInsideRect(rt, fP1, Radius());
}

TExtentsRect TSymbolObjectConnectionNode::Extents(TExtentsRect current) const {
    if (fTemporaryHidden & temphiddenAll) return current;
    current = TSymbolObjectWithGroups::Extents(current);
    ExtentsAddPoint(fP1, current);
    return current;
}

bool TSymbolObjectConnectionNode::IsConnected(const TSymbolObjectList& mainObjectList) const {
    // Scans every object in the list for a line connected with this node's handle, so the cost
    // grows with the drawing.
    for (const auto& o : mainObjectList)
        if (auto* line = dynamic_cast<const TSymbolObjectConnectionLine*>(o.get());
            line && line->IsConnectedWith(fHandle))
            return true;
    return false;
}

void TSymbolObjectConnectionNode::DumpFields(TJsonWriter& w) const {
    TSymbolObjectWithGroups::DumpFields(w);
    w.Field("ManuallyInserted", fManuallyInserted);
}

// ---------------------------------------------------------------------------------------------
// TSymbolObjectConnectionLineRef

void TSymbolObjectConnectionLineRef::SetDefaults() {
    TSymbolObject2Point::SetDefaults();
    // References default to the border line style.
    fSymLineStyle = symlinestyleBorder;
    fData = {};
}

bool TSymbolObjectConnectionLineRef::LoadOwnKey(TRecordReader& reader, const std::string& key,
                                                const std::string& value) {
    if (TSymbolObject2Point::LoadOwnKey(reader, key, value)) return true;
    // A missing or bad number reads as -1.
    if (key == "MATEWITH"sv)
        fData.MateWith = ParseRecordInt(value).value_or(-1);
    else if (key == "SHEETHANDLE"sv)
        fData.SheetHandle = ParseRecordInt(value).value_or(-1);
    else if (key == "SHEETNAMEMATE"sv)
        fData.SheetNameMate = ParseRecordInt(value).value_or(-1);
    else
        return false;
    return true;
}

bool TSymbolObjectConnectionLineRef::HitTest(TPoint pt, double minPickDistance) const {
    return PointSegmentDistance(pt, fP1, fP2) <= minPickDistance;
}

bool TSymbolObjectConnectionLineRef::HitTestRect(const TRect& rt) const {
    if (IsCrossingRect(rt)) return SegmentMeetsRect(rt, fP1, fP2);
    // Window selection needs both ends inside.
    return PointInRect(fP1, rt) && PointInRect(fP2, rt);
}

std::string TSymbolObjectConnectionLineRef::GetSizeText(const std::string& defaultSizeText) const {
    // -1 leaves the template unchanged, "<>" included.
    if (fData.SheetNameMate == -1) return defaultSizeText;
    // Stored numbers are shown one higher: 0 as 1, 2147483647 as 2147483648.
    std::string text = defaultSizeText;
    // In 64 bits: the largest sheet number a file can hold still gets its successor.
    ReplaceFirst(text, "<>", std::to_string(int64_t(fData.SheetNameMate) + 1));
    return text;
}

void TSymbolObjectConnectionLineRef::DumpFields(TJsonWriter& w) const {
    TSymbolObject2Point::DumpFields(w);
    w.Key("Data");
    w.BeginObject();
    w.Field("MateWith", fData.MateWith);
    w.Field("SheetHandle", fData.SheetHandle);
    w.Field("SheetNameMate", fData.SheetNameMate);
    w.EndObject();
}
