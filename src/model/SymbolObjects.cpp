/*
 * Implements the base drawing object: reading its record, walking its tree of children for
 * handles, extents, hit tests and collections, and writing it as JSON. LoadFromReader reads
 * key/value pairs until the class's terminator. Each pair goes first to LoadCommonKey, which
 * handles the shared fields, nested BOM records and nested child objects; keys it does not take go
 * to LoadOwnKey. Point and rectangle selection recurse through the children, add hit objects to
 * the caller's list through TAppendUnique, and can mark objects selected, recording each selection
 * with SelectionMade. The collection and count methods visit the whole subtree with
 * ForEachInSubtree and filter it with FilterAccepts.
 */
#include "model/SymbolObjects.h"

#include <algorithm>
#include <cmath>

#include "model/JsonWriter.h"
#include "model/KeyValues.h"

using namespace std::string_view_literals;

namespace {

// A rectangle whose second corner lies left of its first counts as crossing. RectSelection then
// takes an object that merely touches it, instead of one lying wholly inside it.
bool IsCrossingRect(const TRect& rt) {
    return rt.P2.X < rt.P1.X;
}

// Values far outside any drawing are treated as damage and replaced by the defaults, so
// later arithmetic on them stays finite.
constexpr double MaxSaneScale = 1e6;
// Both limits are compared against fabs of the parsed value. A rotation of -2e6 therefore loads as
// 0, a scale of 3e6 loads as 1, and a NaN fails the comparison and also falls back to the default.
constexpr double MaxSaneRotation = 1e6;

} // namespace

// Only the first Known entries, those in the list before the walk, are checked for a repeat. With
// sixteen or fewer, a linear scan is used. With more, the first Add copies them into Prior and
// later calls do set lookups; for example, 20 prior entries are hashed once and then looked up.
void TSymbolObject::TAppendUnique::Add(TSymbolObject* obj) {
    constexpr size_t scanLimit = 16;
    if (Known <= scanLimit) {
        if (std::find(List.begin(), List.begin() + std::ptrdiff_t(Known), obj) !=
            List.begin() + std::ptrdiff_t(Known))
            return;
    } else {
        if (Prior.empty()) Prior.insert(List.begin(), List.begin() + std::ptrdiff_t(Known));
        if (Prior.count(obj)) return;
    }
    List.push_back(obj);
}

// An empty filter accepts every object; otherwise the bit of the object's sub type must be set.
bool FilterAccepts(const TSymbolObjectTypeSet& filter, const TSymbolObject* obj) {
    return filter.none() || filter.test(obj->fSymbolObjectSubType);
}

// ---------------------------------------------------------------------------------------------
// TSymbolObject

TSymbolObject::TSymbolObject(TSymbolObjectMainType mainType)
    : fSymbolObjectSubType(MainTypeInfo(mainType).DefaultSubType), fSymbolObjectMainType(mainType),
      fSymLineType(MainTypeInfo(mainType).DefaultLineType), fLayerName(MainTypeInfo(mainType).DefaultLayer) {}

TSymbolObject::~TSymbolObject() = default;

// GeometryChanged comes first so cached subtree bounds in the tree are recomputed. The object's
// fields then return to the defaults of its main type, and its children and BOM records are
// discarded.
void TSymbolObject::SetDefaults() {
    GeometryChanged();
    const TMainTypeInfo& info = MainTypeInfo(fSymbolObjectMainType);
    fExtents = {};
    fSymbolObjectSubType = info.DefaultSubType;
    fP1 = {};
    fFlip = fHideInOutput = fHide = false;
    fObjectRotation = 0;
    fScale = 1;
    fHandle = fOriginalHandle = -1;
    fSelected = fIsClicked = fFill = fAlternate = false;
    fSymLineType = info.DefaultLineType;
    fSymLineStyle = symlinestyleDefault;
    fSymbolObjectList.Clear();
    fBOMList.Clear();
    fTemporaryHidden = 0;
    fInMainSymbol = 0;
    fLayerName = std::string(info.DefaultLayer);
    fColorIsOverruled = false;
    fOverruledColor = 255;
}

// The base class has no geometry of its own, so it is never hit itself; only its children can be.
bool TSymbolObject::HitTest(TPoint, double) const {
    return false;
}
bool TSymbolObject::HitTestRect(const TRect&) const {
    return false;
}

// Returns the largest of Current, the object's handle and every descendant's handle; e.g. Current
// 0 with handles 3, 7 and 5 in the tree gives 7.
int32_t TSymbolObject::HighestHandle(int32_t current) const {
    int32_t h = std::max(current, fHandle);
    for (const auto& child : fSymbolObjectList)
        h = child->HighestHandle(h);
    return h;
}

// True when the key was consumed: as a shared field, as a nested BOM: record, or as a nested
// object record. False leaves the key to LoadOwnKey.
bool TSymbolObject::LoadCommonKey(TRecordReader& reader, const std::string& key, const std::string& value) {
    const bool legacy = reader.IsLegacy();
    // Common keys, in the order the record format tests them.
    enum KeyId {
        kHandle,
        kOriginalHandle,
        kLineType,
        kLayerName,
        kLineStyle,
        kSymbolType,
        kPoint1X,
        kPoint1Y,
        kAlternate,
        kFill,
        kFlip,
        kObjectRotation,
        kScale,
        kHideInOutput,
        kHide,
        kColorIsOverruled,
        kOverruledColor,
        kCount
    };
    struct KeyDef {
        std::string_view Name;
        bool Legacy;
    };
    // Legacy marks the keys accepted from a legacy reader; the others are ignored there and fall
    // through to the nested-record tests.
    static constexpr KeyDef keys[kCount] = {{"HANDLE", true},         {"ORIGINALHANDLE", false},
                                            {"LINETYPE", true},       {"LAYERNAME", false},
                                            {"LINESTYLE", true},      {"SYMBOLTYPE", true},
                                            {"POINT1X", true},        {"POINT1Y", true},
                                            {"ALTERNATE", false},     {"FILL", true},
                                            {"FLIP", true},           {"OBJECTROTATION", true},
                                            {"SCALE", true},          {"HIDEINOUTPUT", true},
                                            {"HIDE", true},           {"COLORISOVERRULED", false},
                                            {"OVERRULEDCOLOR", false}};

    // Most lines of a drawing reach this test, so the candidates are narrowed by the first letter.
    int id = -1;
    if (!key.empty()) {
        // Returns the entry's index on an exact match, else -1. At most one candidate per letter
        // can match, so max yields that index or -1; e.g. "HIDE" gives max(-1, -1, kHide) = kHide.
        auto is = [&](int k) { return keys[k].Name == key ? k : -1; };
        switch (key[0]) {
        case 'H':
            id = std::max({is(kHandle), is(kHideInOutput), is(kHide)});
            break;
        case 'O':
            id = std::max({is(kOriginalHandle), is(kObjectRotation), is(kOverruledColor)});
            break;
        case 'L':
            id = std::max({is(kLineType), is(kLayerName), is(kLineStyle)});
            break;
        case 'S':
            id = std::max(is(kSymbolType), is(kScale));
            break;
        case 'P':
            id = std::max(is(kPoint1X), is(kPoint1Y));
            break;
        case 'A':
            id = is(kAlternate);
            break;
        case 'F':
            id = std::max(is(kFill), is(kFlip));
            break;
        case 'C':
            id = is(kColorIsOverruled);
            break;
        default:
            break;
        }
    }
    // A name found in the table but not legacy-capable is treated as unknown when the reader is
    // legacy.
    if (id >= 0 && (!legacy || keys[id].Legacy)) {
        switch (id) {
        case kHandle:
            // A value that fails to parse leaves the field as it was; the same holds for
            // ORIGINALHANDLE and the point coordinates.
            if (auto v = ParseRecordInt(value)) fHandle = *v;
            break;
        case kOriginalHandle:
            if (auto v = ParseRecordInt(value)) fOriginalHandle = *v;
            break;
        case kLineType: {
            int t = IndexOfName(value, SymLineTypeNames, SymLineTypeCount);
            // An unknown name (-1) and index 0 both load as symlinetypeSymbol.
            fSymLineType = t <= 0 ? symlinetypeSymbol : TSymLineType(t);
            break;
        }
        case kLayerName:
            fLayerName = value;
            break;
        case kLineStyle: {
            int s = IndexOfName(value, SymLineStyleNames, SymLineStyleCount);
            // Unknown style names fall back to symlinestyleDefault, which ActualLineType resolves
            // from the line type.
            fSymLineStyle = s < 0 ? symlinestyleDefault : TSymLineStyle(s);
            break;
        }
        case kSymbolType: {
            int s = IndexOfName(value, SymbolObjectTypeNames, SymbolObjectTypeCount);
            // An unknown sub type name loads as soNone.
            fSymbolObjectSubType = s < 0 ? soNone : TSymbolObjectType(s);
            break;
        }
        case kPoint1X:
            if (auto v = ParseRecordInt(value)) fP1.X = *v;
            break;
        case kPoint1Y:
            if (auto v = ParseRecordInt(value)) fP1.Y = *v;
            break;
        case kAlternate:
            fAlternate = YesNoToBool(value);
            break;
        case kFill:
            fFill = YesNoToBool(value);
            break;
        case kFlip:
            fFlip = YesNoToBool(value);
            break;
        case kObjectRotation: {
            double r = ParseRecordFloat(value, 0);
            fObjectRotation = std::fabs(r) <= MaxSaneRotation ? r : 0;
            break;
        }
        case kScale: {
            double s = ParseRecordFloat(value, 1);
            fScale = std::fabs(s) <= MaxSaneScale ? s : 1;
            break;
        }
        case kHideInOutput:
            fHideInOutput = YesNoToBool(value);
            break;
        case kHide:
            fHide = YesNoToBool(value);
            break;
        case kColorIsOverruled:
            fColorIsOverruled = YesNoToBool(value);
            break;
        case kOverruledColor:
            // A value that fails to parse gives 255, the field's default.
            fOverruledColor = TColor(ParseRecordInt(value).value_or(255));
            break;
        }
        return true;
    }

    // The BOM entry is added before it is read. If the reader reports a cut-off afterwards, the
    // partly read entry is deleted again, so the list keeps only records that were read whole.
    if (key == "BOM:"sv) {
        TBOM* bom = fBOMList.Add();
        TRecordReader::TNest nest(reader);
        bom->LoadFromReader(reader);
        if (reader.TakeCutOff()) fBOMList.Delete(fBOMList.Count() - 1);
        return true;
    }
    TSymbolObjectMainType mainType;
    // A keyword naming a main type starts a nested child record. Legacy readers accept only the
    // main types flagged Legacy.
    if (MainTypeOfKeyword(key, mainType) && (!legacy || MainTypeInfo(mainType).Legacy)) {
        if (!reader.CanNest()) {
            // Deeper than any real drawing: the record is consumed unread rather than
            // risking the stack.
            reader.SkipRecord();
            return true;
        }
        // The child is appended first and removed again if the read was cut off, the same pattern
        // used for BOM records above.
        TSymbolObject* child = fSymbolObjectList.Add(mainType);
        TRecordReader::TNest nest(reader);
        child->LoadFromReader(reader);
        if (reader.TakeCutOff()) fSymbolObjectList.Delete(fSymbolObjectList.Count() - 1);
        return true;
    }
    // False makes LoadFromReader offer the key to LoadOwnKey.
    return false;
}

bool TSymbolObject::LoadOwnKey(TRecordReader&, const std::string&, const std::string&) {
    return false;
}

// Reads until NextKey stops at the terminator of this class's record, then runs AfterLoad once.
void TSymbolObject::LoadFromReader(TRecordReader& reader) {
    std::string key, value;
    const std::string_view terminator = Terminator();
    while (reader.NextKey(key, value, terminator)) {
        if (!LoadCommonKey(reader, key, value)) LoadOwnKey(reader, key, value);
    }
    AfterLoad();
}

// Found is tested after each child to stop the search, so the caller passes it as null. The base
// class checks only itself because SearchesChildren returns false.
void TSymbolObject::FindByHandle(int32_t handle, TSymbolObject*& found) {
    if (handle == fHandle) {
        found = this;
        return;
    }
    if (!SearchesChildren()) return;
    for (const auto& child : fSymbolObjectList) {
        child->FindByHandle(handle, found);
        if (found) return;
    }
}

// The base class adds only its children's extents. Objects with temphiddenAll leave Current
// unchanged, and so do their subtrees.
TExtentsRect TSymbolObject::Extents(TExtentsRect current) const {
    if (fTemporaryHidden & temphiddenAll) return current;
    // Zoom All, culling and clicks all ask for the same subtrees' extents; each is measured once
    // per change of the geometry.
    for (const auto& child : fSymbolObjectList)
        if (!child->AddRememberedExtents(current)) current = child->Extents(current);
    return current;
}

// The whole subtree becomes selected, and the selection is counted once.
void TSymbolObject::SelectAll() {
    SelectionMade();
    fSelected = true;
    fSymbolObjectList.SelectAll();
}

void TSymbolObject::ClearSelection() {
    fSelected = false;
    fIsClicked = false;
    fSymbolObjectList.ClearSelection();
}

// The base object has no groups of its own; it hands the table to its children.
void TSymbolObject::UpdateGroupColors(const TSymGroups& groups) {
    fSymbolObjectList.UpdateGroupColors(groups);
}

void TSymbolObject::ReplaceTextHeights(const TTextStyleList& styles) {
    fSymbolObjectList.ReplaceTextHeights(styles);
}

void TSymbolObject::UpdateItemLayout(const TItemNumberLayoutSet& layouts) {
    fSymbolObjectList.UpdateItemLayout(layouts);
}

// Explicit styles (symlinestyleSolid and above) are used as set. Lower values resolve from the
// line type.
TSymLineStyle TSymbolObject::ActualLineType() const {
    if (fSymLineStyle >= symlinestyleSolid) return fSymLineStyle;
    return DefaultLineStyleOf(fSymLineType);
}

// The flags are copied to the whole subtree. Hiding changes what Extents counts, so the geometry
// is declared changed.
void TSymbolObject::SetTemporaryHidden(uint8_t value) {
    GeometryChanged();
    fTemporaryHidden = value;
    fSymbolObjectList.SetTemporaryHidden(value);
}

void TSymbolObject::ResetExtents() {
    GeometryChanged();
    fExtents.Defined = false;
    fSymbolObjectList.ResetExtents();
}

// True when this object or any object below it is selected.
bool TSymbolObject::HasSelection() const {
    return Selected() || fSymbolObjectList.HasSelection();
}

int TSymbolObject::ItemNumberCount() const {
    int n = 0;
    // Counts this object as well as its descendants; each item number adds one through the
    // bool-to-int conversion.
    ForEachInSubtree([&](const TSymbolObject* o) { n += o->fSymbolObjectMainType == somItemNumber; });
    return n;
}

// Depth-first, in list order: returns this object when it is a leader or item number, else the
// first such object found below it, or null.
TSymbolObject* TSymbolObject::GetLeader() {
    if (fSymbolObjectMainType == somLeader || fSymbolObjectMainType == somItemNumber) return this;
    for (const auto& child : fSymbolObjectList)
        if (TSymbolObject* l = child->GetLeader()) return l;
    return nullptr;
}

// Handle, main-type keyword, sub type name and the count of direct children, in one line for
// diagnostics.
std::string TSymbolObject::ToString() const {
    return "Object Handle= " + std::to_string(fHandle) + "; [" +
           std::string(MainTypeInfo(fSymbolObjectMainType).Keyword) + "]; [" +
           std::string(SymbolObjectTypeNames[fSymbolObjectSubType]) +
           "]; Sub Objects Count=" + std::to_string(fSymbolObjectList.Count());
}

namespace {
// Checks all direct children of Parent before descending, so the owner nearest the top at each
// level is returned. Unlike FindByHandle, this ignores SearchesChildren.
template <class Match> TSymbolObject* FindOwnerInChildren(TSymbolObject* parent, const Match& match) {
    for (const auto& child : parent->fSymbolObjectList)
        if (match(child.get())) return parent;
    for (const auto& child : parent->fSymbolObjectList)
        if (TSymbolObject* owner = FindOwnerInChildren(child.get(), match)) return owner;
    return nullptr;
}
} // namespace

// When the object itself has the handle, it is returned as its own owner; null when nothing in the
// subtree matches.
TSymbolObject* TSymbolObject::GetOwner(int32_t handleOfObjectToFind) {
    if (fHandle == handleOfObjectToFind) return this;
    return FindOwnerInChildren(this,
                               [&](const TSymbolObject* o) { return o->fHandle == handleOfObjectToFind; });
}

TSymbolObject* TSymbolObject::GetOwner(const TSymbolObject* objectToFind) {
    if (objectToFind == this) return this;
    return FindOwnerInChildren(this, [&](const TSymbolObject* o) { return o == objectToFind; });
}

// Numbers depth-first: with newHandle 10 this object takes 10, and the list continues from 11 and
// returns its result.
int32_t TSymbolObject::SetNewHandle(int32_t newHandle) {
    fHandle = newHandle++;
    return fSymbolObjectList.SetNewHandle(newHandle);
}

void TSymbolObject::ClearOriginalHandles() {
    fOriginalHandle = -1;
    fSymbolObjectList.ClearOriginalHandles();
}

void TSymbolObject::CopyHandleToOriginalHandles() {
    // Only symbols record their current handle; other objects keep their original handle.
    if (fSymbolObjectMainType == somSymbol) fOriginalHandle = fHandle;
    fSymbolObjectList.CopyHandleToOriginalHandles();
}

// Children found by the spatial index are tested first. A hit child makes this object a hit too,
// so hit objects are added children first and then each ancestor up to the walk's root. With an
// empty filter, a hit selects the whole subtree and marks this object clicked. Otherwise only
// objects the filter accepts are selected. An ancestor the filter rejects is still added to Out
// but left unselected.
bool TSymbolObject::PointSelection(TPoint pt, const TSymbolObjectTypeSet& filter, TAppendUnique& out,
                                   double minPickDistance, bool select) {
    if (IsHidden()) return false;
    // Nothing of a subtree whose bounds lie beyond the pick distance can be hit.
    if (!BoundsNear(pt, minPickDistance)) return false;
    bool hit = false;
    fSymbolObjectList.ForEachCandidate(NearQuery(pt, minPickDistance), [&](TSymbolObject* child) {
        hit |= child->PointSelection(pt, filter, out, minPickDistance, select);
    });
    // The object's own geometry is tested only when no child was hit and the filter accepts it.
    if (!hit && FilterAccepts(filter, this)) hit = HitTest(pt, minPickDistance);
    if (!hit) return false;
    out.Add(this);
    if (select) {
        if (filter.none()) {
            SelectAll();
            fIsClicked = true;
        } else if (FilterAccepts(filter, this)) {
            SelectionMade();
            fSelected = true;
            fIsClicked = true;
        }
    }
    return true;
}

// Same walk as IsAtPoint, with selection on.
bool TSymbolObject::SelectAtPoint(TPoint pt, const TSymbolObjectTypeSet& filter, TObjectRefList& list,
                                  double minPickDistance) {
    TAppendUnique out(list);
    return PointSelection(pt, filter, out, minPickDistance, true);
}

bool TSymbolObject::IsAtPoint(TPoint pt, const TSymbolObjectTypeSet& filter, TObjectRefList& list,
                              double minPickDistance) {
    TAppendUnique out(list);
    return PointSelection(pt, filter, out, minPickDistance, false);
}

// Without visible children, the object needs the filter and its own rectangle test. With children,
// a crossing rectangle takes it when its own geometry or any child touches. A window needs the
// filter and every visible child inside. After that, symbols and paper sizes qualify outright, and
// other objects must pass their own test. Example: with 3 visible children and 2 inside a window,
// the object is not taken.
bool TSymbolObject::RectSelection(const TRect& rt, const TSymbolObjectTypeSet& filter, TAppendUnique& out,
                                  bool select) {
    if (IsHidden()) return false;
    const bool crossing = IsCrossingRect(rt);
    bool result;
    if (fSymbolObjectList.VisibleCount() == 0) {
        if (!FilterAccepts(filter, this)) return false;
        result = HitTestRect(rt);
    } else {
        result = crossing && HitTestRect(rt);
        if (!result) {
            TObjectRefList inside = fSymbolObjectList.CreateListObjectsInRect(rt, filter);
            if (!inside.empty()) {
                if (crossing) {
                    result = true;
                } else if (!FilterAccepts(filter, this)) {
                    result = false;
                } else {
                    // A window takes the object only when every visible child lies in it.
                    int visibleInside = 0;
                    for (TSymbolObject* o : inside)
                        if (o->CountsAsVisible()) ++visibleInside;
                    // Example: 3 visible children, all 3 inside the window, so the object moves on
                    // to the final test.
                    if (visibleInside >= fSymbolObjectList.VisibleCount())
                        result = (fSymbolObjectMainType == somSymbol || fSymbolObjectMainType == somPaperSize)
                                     ? true
                                     : HitTestRect(rt);
                }
            }
        }
    }
    if (!result) return false;
    out.Add(this);
    if (select) {
        // Unlike point selection, nothing is marked clicked here.
        if (filter.none())
            SelectAll();
        else if (FilterAccepts(filter, this)) {
            SelectionMade();
            fSelected = true;
        }
    }
    return true;
}

// Same walk as SelectInRect, but nothing is selected.
bool TSymbolObject::IsInRect(const TRect& rt, const TSymbolObjectTypeSet& filter, TObjectRefList& list) {
    TAppendUnique out(list);
    return RectSelection(rt, filter, out, false);
}

bool TSymbolObject::SelectInRect(const TRect& rt, const TSymbolObjectTypeSet& filter, TObjectRefList& list) {
    TAppendUnique out(list);
    return RectSelection(rt, filter, out, true);
}

// Includes this object itself, then its descendants depth-first.
TObjectRefList TSymbolObject::CreateListObjectsNew(const TSymbolObjectTypeSet& filter) {
    TObjectRefList r;
    ForEachInSubtree([&](TSymbolObject* o) {
        if (FilterAccepts(filter, o)) r.push_back(o);
    });
    return r;
}

TObjectRefList TSymbolObject::CreateListSelectedObjectsNew(const TSymbolObjectTypeSet& filter) {
    TObjectRefList r;
    ForEachInSubtree([&](TSymbolObject* o) {
        if (o->Selected() && FilterAccepts(filter, o)) r.push_back(o);
    });
    return r;
}

TObjectRefList TSymbolObject::CreateListClickedObjectsNew(const TSymbolObjectTypeSet& filter) {
    TObjectRefList r;
    ForEachInSubtree([&](TSymbolObject* o) {
        if (o->fIsClicked && FilterAccepts(filter, o)) r.push_back(o);
    });
    return r;
}

// Null when no object, or more than one, is selected.
TSymbolObject* TSymbolObject::GetSingleSelectedObject(const TSymbolObjectTypeSet& filter) {
    TObjectRefList r = CreateListSelectedObjectsNew(filter);
    return r.size() == 1 ? r.front() : nullptr;
}

TSymbolObject* TSymbolObject::GetSingleClickedObject(const TSymbolObjectTypeSet& filter) {
    TObjectRefList r = CreateListClickedObjectsNew(filter);
    return r.size() == 1 ? r.front() : nullptr;
}

int TSymbolObject::CountObjects(const TSymbolObjectTypeSet& filter) {
    return int(CreateListObjectsNew(filter).size());
}
int TSymbolObject::CountSelectedObjects(const TSymbolObjectTypeSet& filter) {
    return int(CreateListSelectedObjectsNew(filter).size());
}
int TSymbolObject::CountClickedObjects(const TSymbolObjectTypeSet& filter) {
    return int(CreateListClickedObjectsNew(filter).size());
}

// Writes "Class", then the fields from DumpFields, then the children under "Objects" and the BOM
// records under "BOMList".
void TSymbolObject::Dump(TJsonWriter& w) const {
    w.BeginObject();
    w.Field("Class", ClassName());
    DumpFields(w);
    w.Key("Objects");
    fSymbolObjectList.Dump(w);
    w.Key("BOMList");
    fBOMList.Dump(w);
    w.EndObject();
}

// The two flag sets are written as arrays of the names of set flags; an empty array means none are
// set.
void TSymbolObject::DumpFields(TJsonWriter& w) const {
    w.Key("Extents");
    w.BeginObject();
    w.Field("C1", fExtents.C1);
    w.Field("C2", fExtents.C2);
    w.Field("Defined", fExtents.Defined);
    w.EndObject();
    w.Field("SymbolObjectSubType", SubTypeIdent(fSymbolObjectSubType));
    w.Field("SymbolObjectMainType", MainTypeIdent(fSymbolObjectMainType));
    w.Field("P1", fP1);
    w.Field("Flip", fFlip);
    w.Field("HideInOutput", fHideInOutput);
    w.Field("Hide", fHide);
    w.Field("ObjectRotation", fObjectRotation);
    w.Field("Scale", fScale);
    w.Field("Handle", fHandle);
    w.Field("OriginalHandle", fOriginalHandle);
    w.Field("Selected", fSelected);
    w.Field("IsClicked", fIsClicked);
    w.Field("Fill", fFill);
    w.Field("Alternate", fAlternate);
    w.Field("SymLineType", LineTypeIdent(fSymLineType));
    w.Field("SymLineStyle", LineStyleIdent(fSymLineStyle));
    w.Key("TemporaryHidden");
    w.BeginArray();
    if (fTemporaryHidden & temphiddenAll) w.String("temphiddenAll");
    if (fTemporaryHidden & temphiddenText) w.String("temphiddenText");
    w.EndArray();
    w.Key("InMainSymbol");
    w.BeginArray();
    if (fInMainSymbol & usedInMainSymbol) w.String("usedInMainSymbol");
    if (fInMainSymbol & usedInSchematicMainSymbol) w.String("usedInSchematicMainSymbol");
    w.EndArray();
    w.Field("LayerName", fLayerName);
    w.Field("ColorIsOverruled", fColorIsOverruled);
    w.ColorField("OverruledColor", fOverruledColor);
}

// ---------------------------------------------------------------------------------------------
// TSymbolObjectBOMOnly

bool TSymbolObjectBOMOnly::LoadCommonKey(TRecordReader& reader, const std::string& key,
                                         const std::string& value) {
    // The sub type is forced back to soBOMOnly after every key, so a SYMBOLTYPE key cannot change
    // it.
    bool r = TSymbolObject::LoadCommonKey(reader, key, value);
    fSymbolObjectSubType = soBOMOnly;
    return r;
}

// Any request to select the whole subtree clears it instead. ClearSelection also drops fIsClicked,
// but PointSelection sets it again after calling SelectAll.
void TSymbolObjectBOMOnly::SelectAll() {
    ClearSelection();
}
