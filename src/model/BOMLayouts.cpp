/*
 * Reads, writes, compares and dumps the layouts of bill-of-materials tables. Each layout is a list
 * of column records plus one set of layout settings, and a list of such layouts keeps two separate
 * selections, one general and one for hoses. Column types go to the record file by their display
 * name and to the JSON dump by their identifier, and both come from tables indexed by the column
 * type. Loading fills a default-constructed layout key by key until "END.", and a nested
 * "BOMCOLUMN:" record is read as a column. Saving writes only the settings that differ from a
 * default layout, so what was left out reads back as the default.
 */
#include "model/BOMLayouts.h"
#include "model/IndexedLists.h"

#include <algorithm>

#include "base/Translate.h"
#include "model/JsonWriter.h"
#include "model/KeyValues.h"

using namespace std::string_view_literals;

namespace {

// Indexed by TBOMColumnType, so the order must follow the enum exactly. These names are what the
// record file stores (SaveColumn, SortColumn) and what ColumnTypeOfName maps back, so renaming an
// entry makes older files read that column as bomcolNone.
constexpr std::string_view ColumnTypeNames[BOMColumnTypeCount] = {"None",
                                                                  "ItemNumber",
                                                                  "SubNumber",
                                                                  "Quantity",
                                                                  "ArticleCode",
                                                                  "Manufacturer",
                                                                  "ComponentType",
                                                                  "Description",
                                                                  "DataSheet",
                                                                  "Weight",
                                                                  "Height",
                                                                  "BrevindFile",
                                                                  "SymbolFile",
                                                                  "ComponentFile",
                                                                  "AssemblyDrawing",
                                                                  "Title",
                                                                  "Remark",
                                                                  "Size",
                                                                  "Pressure",
                                                                  "Flow",
                                                                  "Price",
                                                                  "ItemNumber2",
                                                                  "ItemNumber3",
                                                                  "Weight kg",
                                                                  "Weight lbs",
                                                                  "Height mm",
                                                                  "Height inch",
                                                                  "Pressure bar",
                                                                  "Pressure psi",
                                                                  "Flow lpm",
                                                                  "Flow gpm",
                                                                  "Sandwich",
                                                                  "Supplier",
                                                                  "UserField",
                                                                  "Skip",
                                                                  "Symbol image",
                                                                  "Flexible housing",
                                                                  "Show in BOM",
                                                                  "Export to Brevind",
                                                                  "Alt symbolfile",
                                                                  "Clamp Length mm",
                                                                  "Clamp Length inch"};

// Same order as ColumnTypeNames; these identifiers appear only in the JSON dump and are never read
// back.
constexpr std::string_view ColumnTypeIdents[BOMColumnTypeCount] = {"bomcolNone",
                                                                   "bomcolItemNumber",
                                                                   "bomcolSubNumber",
                                                                   "bomcolQuantity",
                                                                   "bomcolArticleCode",
                                                                   "bomcolManufacturer",
                                                                   "bomcolComponentType",
                                                                   "bomcolDescription",
                                                                   "bomcolDataSheet",
                                                                   "bomcolWeight",
                                                                   "bomcolHeight",
                                                                   "bomcolBrevindFile",
                                                                   "bomcolSymbolFile",
                                                                   "bomcolComponentFile",
                                                                   "bomcolAssemblyDrawing",
                                                                   "bomcolTitle",
                                                                   "bomcolRemark",
                                                                   "bomcolSize",
                                                                   "bomcolPressure",
                                                                   "bomcolFlow",
                                                                   "bomcolPrice",
                                                                   "bomcolItemNumber2",
                                                                   "bomcolItemNumber3",
                                                                   "bomcolWeightKG",
                                                                   "bomcolWeightLBS",
                                                                   "bomcolHeightMM",
                                                                   "bomcolHeightIN",
                                                                   "bomcolPressureBAR",
                                                                   "bomcolPressurePSI",
                                                                   "bomcolFlowLPM",
                                                                   "bomcolFlowGPM",
                                                                   "bomcolSandwich",
                                                                   "bomcolSupplier",
                                                                   "bomcolUserField",
                                                                   "bomcolSkip",
                                                                   "bomcolSymbolImage",
                                                                   "bomcolFlexibleHousing",
                                                                   "bomcolShowInBOM",
                                                                   "bomcolUseInBrevind",
                                                                   "bomcolAlternativeSymbol",
                                                                   "bomcolClampingLengthMM",
                                                                   "bomcolClampingLengthIN"};

// A name not found in the table becomes bomcolNone, so an unknown column type still loads as a
// column, and its width and title are kept.
TBOMColumnType ColumnTypeOfName(const std::string& value) {
    const int type = IndexOfName(value, ColumnTypeNames, BOMColumnTypeCount);
    return type < 0 ? bomcolNone : TBOMColumnType(type);
}

// A type beyond the table falls back to entry 0, "bomcolNone", rather than reading past the end.
std::string_view Ident(TBOMColumnType type) {
    return ColumnTypeIdents[type < BOMColumnTypeCount ? type : 0];
}

// Reads one column record; the "BOMColumn:" line has been consumed by LoadColumnList. Keys it does
// not know are skipped.
TBOMColumnData ReadColumn(TRecordReader& reader) {
    TBOMColumnData c;
    std::string key, value;
    // Stops at the column's own "END."; the caller's loop then goes on with the layout's keys.
    while (reader.NextKey(key, value, "END.")) {
        if (key == "COLUMNTYPE"sv) {
            c.ColumnType = ColumnTypeOfName(value);
        } else if (key == "COLUMNWIDTH"sv) {
            // A width that does not parse leaves the default width of the column data in place.
            if (const auto v = ParseRecordInt(value)) c.ColumnWidth = *v;
        } else if (key == "COLUMNTITLE"sv) {
            c.ColumnTitle = value;
        }
    }
    return c;
}

// The keys both text variants know; false for the others.
bool ReadCommonLayoutKey(TBOMLayoutData& d, const std::string& key, const std::string& value) {
    // Tables of pointers to members let one loop per value kind handle every plain key. A new key
    // of one of these kinds needs only a table entry here, plus the writer, SameLayoutData and
    // Dump.
    struct TText {
        std::string_view Key;
        std::string TBOMLayoutData::*Field;
    };
    static constexpr TText texts[] = {{"FONTNAME", &TBOMLayoutData::FontName},
                                      {"LOGONAME", &TBOMLayoutData::LogoName},
                                      {"LANGUAGE", &TBOMLayoutData::Language},
                                      {"DESCRIPTION", &TBOMLayoutData::Description},
                                      {"LAYOUTFILE", &TBOMLayoutData::LayoutFile}};
    struct TNumber {
        std::string_view Key;
        double TBOMLayoutData::*Field;
    };
    static constexpr TNumber numbers[] = {{"TEXTHEIGHT", &TBOMLayoutData::TextHeight},
                                          {"ROWHEIGHT", &TBOMLayoutData::RowHeight},
                                          {"MARGINTOP", &TBOMLayoutData::MarginTop},
                                          {"MARGINLEFT", &TBOMLayoutData::MarginLeft},
                                          {"SCALE", &TBOMLayoutData::Scale}};
    struct TFlag {
        std::string_view Key;
        bool TBOMLayoutData::*Field;
    };
    static constexpr TFlag flags[] = {{"PORTRAITORIENTATION", &TBOMLayoutData::PortraitOrientation},
                                      {"COLOREDHEADER", &TBOMLayoutData::ColoredHeader},
                                      {"COLOREDLINES", &TBOMLayoutData::ColoredLines},
                                      {"SHOWBORDER", &TBOMLayoutData::ShowBorder},
                                      {"COMBINECOMPONENTS", &TBOMLayoutData::CombineComponents},
                                      {"KEEPACCESSORIESWITHMAIN", &TBOMLayoutData::KeepAccessoriesWithMain},
                                      {"SHOWHEADER", &TBOMLayoutData::ShowHeader},
                                      {"SHOWFOOTER", &TBOMLayoutData::ShowFooter}};
    // The comma operator assigns first and then returns true, which tells LoadColumnList that the
    // key was handled.
    for (const TText& t : texts)
        if (key == t.Key) return d.*t.Field = value, true;
    for (const TNumber& n : numbers)
        if (key == n.Key) return ReadFloatKeeping(d.*n.Field, value), true;
    for (const TFlag& f : flags)
        if (key == f.Key) return d.*f.Field = YesNoToBool(value), true;
    // The offset is written as two separate keys, OffsetX and OffsetY, and each is read on its
    // own.
    if (key == "OFFSETX"sv) return ReadFloatKeeping(d.Offset.X, value), true;
    if (key == "OFFSETY"sv) return ReadFloatKeeping(d.Offset.Y, value), true;
    // The sort column is stored by display name like a column's type, so an unknown name sorts by
    // bomcolNone.
    if (key == "SORTCOLUMN"sv) return d.SortColumn = ColumnTypeOfName(value), true;
    return false;
}

// The keys only the current variant writes.
void ReadLaterLayoutKey(TBOMLayoutData& d, const std::string& key, const std::string& value) {
    struct TFlag {
        std::string_view Key;
        bool TBOMLayoutData::*Field;
    };
    static constexpr TFlag flags[] = {
        {"SORTDESCENDING", &TBOMLayoutData::SortDescending},
        {"AUTOTRANSLATELAYOUT", &TBOMLayoutData::AutoTranslateLayout},
        {"ALLCAPITALS", &TBOMLayoutData::AllCapitals},
        {"TITLEATBOTTOM", &TBOMLayoutData::TitleAtBottom},
        {"IGNORETRANSLATIONLIST", &TBOMLayoutData::IgnoreTranslationList},
        {"SKIPWITHHIDDENITEM", &TBOMLayoutData::SkipComponentsWithHiddenItemNumbers},
        {"ADDTOTALROW", &TBOMLayoutData::AddTotalRow},
        {"IGNOREMANUALQUANTITY", &TBOMLayoutData::IgnoreManualQuantity}};
    // The first matching flag ends the function, so the ALIGN and MAXLINES checks are reached only
    // by keys that are not flags.
    for (const TFlag& f : flags)
        if (key == f.Key) {
            d.*f.Field = YesNoToBool(value);
            return;
        }
    // A value that does not parse sets the fallback, 3 for Align and 0 for MaxLines, instead of
    // keeping what was there before.
    if (key == "ALIGN"sv)
        d.Align = ParseRecordInt(value).value_or(3);
    else if (key == "MAXLINES"sv)
        d.MaxLines = ParseRecordInt(value).value_or(0);
}

// Compares every setting of the layout, and doubles go through SameFloat. A field added to
// TBOMLayoutData but not here would let Compare report two differing layouts as equal.
bool SameLayoutData(const TBOMLayoutData& a, const TBOMLayoutData& b) {
    return a.FontName == b.FontName && SameFloat(a.TextHeight, b.TextHeight) &&
           SameFloat(a.RowHeight, b.RowHeight) && SameFloat(a.MarginTop, b.MarginTop) &&
           SameFloat(a.MarginLeft, b.MarginLeft) && a.PortraitOrientation == b.PortraitOrientation &&
           a.ColoredHeader == b.ColoredHeader && a.ColoredLines == b.ColoredLines &&
           a.SortColumn == b.SortColumn && a.ShowBorder == b.ShowBorder &&
           a.CombineComponents == b.CombineComponents &&
           a.KeepAccessoriesWithMain == b.KeepAccessoriesWithMain && SameFloat(a.Offset.X, b.Offset.X) &&
           SameFloat(a.Offset.Y, b.Offset.Y) && SameFloat(a.Scale, b.Scale) && a.LogoName == b.LogoName &&
           a.ShowHeader == b.ShowHeader && a.ShowFooter == b.ShowFooter && a.Language == b.Language &&
           a.Description == b.Description && a.LayoutFile == b.LayoutFile &&
           a.SortDescending == b.SortDescending && a.AutoTranslateLayout == b.AutoTranslateLayout &&
           a.Align == b.Align && a.MaxLines == b.MaxLines && a.AllCapitals == b.AllCapitals &&
           a.TitleAtBottom == b.TitleAtBottom && a.IgnoreTranslationList == b.IgnoreTranslationList &&
           a.SkipComponentsWithHiddenItemNumbers == b.SkipComponentsWithHiddenItemNumbers &&
           a.AddTotalRow == b.AddTotalRow && a.IgnoreManualQuantity == b.IgnoreManualQuantity;
}

// The indentation and the "End." line follow the layout record around it. LoadColumnList matches
// "BOMCOLUMN:" and ReadColumn matches "END.", so the reader takes keys in upper case.
void SaveColumn(TRecordWriter& writer, const TBOMColumnData& c) {
    writer.WriteRecordLine("  BOMColumn:");
    writer.WriteKey("    ColumnType", BOMColumnTypeName(c.ColumnType));
    writer.WriteInt("    ColumnWidth", c.ColumnWidth);
    // An empty title is not written, and on reading it stays empty, so DisplayTitle falls back to
    // the type name.
    writer.WriteStringIfChanged("    ColumnTitle", c.ColumnTitle, "");
    writer.WriteRecordLine("  End.");
}

} // namespace

std::string_view BOMColumnTypeName(TBOMColumnType type) {
    return ColumnTypeNames[type < BOMColumnTypeCount ? type : 0];
}

// For example, a column {bomcolManufacturer, 30, ""} shows "Manufacturer", and {bomcolItemNumber,
// 12, "Pos."} shows "Pos.".
std::string TBOMColumnData::DisplayTitle() const {
    return ColumnTitle.empty() ? std::string(BOMColumnTypeName(ColumnType)) : ColumnTitle;
}

bool TBOMColumnData::Compare(const TBOMColumnData& other) const {
    return ColumnType == other.ColumnType && ColumnWidth == other.ColumnWidth &&
           ColumnTitle == other.ColumnTitle;
}

// ---------------------------------------------------------------------------------------------

void TBOMColumnList::Clear() {
    fBOMColumnList.clear();
    // The layout settings return to their defaults together with the columns, so Clear leaves a
    // layout that has no description.
    fData = {};
}

TBOMColumnData& TBOMColumnList::Add() {
    // The reference points into a vector, so a later Add may move the columns and leave the
    // reference dangling.
    return fBOMColumnList.emplace_back();
}

void TBOMColumnList::Delete(int index) {
    DeleteIn(fBOMColumnList, index);
}

void TBOMColumnList::Exchange(int index1, int index2) {
    ExchangeIn(fBOMColumnList, index1, index2);
}

TBOMColumnData* TBOMColumnList::GetBOMColumns(int index) {
    return ItemIn(fBOMColumnList, index);
}

const TBOMColumnData* TBOMColumnList::GetBOMColumns(int index) const {
    return ItemIn(fBOMColumnList, index);
}

bool TBOMColumnList::Compare(const TBOMColumnList& other) const {
    // The four-iterator std::equal also requires equal counts, so the same columns in another
    // order count as a difference.
    return SameLayoutData(fData, other.fData) &&
           std::equal(fBOMColumnList.begin(), fBOMColumnList.end(), other.fBOMColumnList.begin(),
                      other.fBOMColumnList.end(),
                      [](const TBOMColumnData& a, const TBOMColumnData& b) { return a.Compare(b); });
}

// The first column of that type wins; -1 when the layout has none.
int TBOMColumnList::IndexOf(TBOMColumnType columnType) const {
    for (int i = 0; i < Count(); ++i)
        if (fBOMColumnList[size_t(i)].ColumnType == columnType) return i;
    return -1;
}

// Only user-field columns are searched, and their title holds the field's name, so a renamed
// user-field title no longer matches its field.
int TBOMColumnList::IndexOfUserField(std::string_view userFieldName) const {
    for (int i = 0; i < Count(); ++i) {
        const TBOMColumnData& c = fBOMColumnList[size_t(i)];
        if (c.ColumnType == bomcolUserField && SameTextAscii(c.ColumnTitle, userFieldName)) return i;
    }
    return -1;
}

// Summed in 64 bits so that many large int widths cannot overflow. The default layout gives 12 + 8
// + 45 + 30 + 60 + 25 = 180.
int64_t TBOMColumnList::TotalColumnWidth() const {
    int64_t total = 0;
    for (const TBOMColumnData& c : fBOMColumnList)
        total += c.ColumnWidth;
    return total;
}

void TBOMColumnList::MakeDefault(std::string_view description) {
    Clear();
    fData.Description = description;
    // Clear ran first, so every setting apart from the description is a default. Columns with an
    // empty title show their type name.
    fBOMColumnList = {{bomcolItemNumber, 12, "Pos."},    {bomcolQuantity, 8, "Qty."},
                      {bomcolComponentType, 45, "Type"}, {bomcolManufacturer, 30, ""},
                      {bomcolDescription, 60, ""},       {bomcolRemark, 25, ""}};
}

void TBOMColumnList::SetOrRemoveSubItemColumn(bool alwaysRemove) {
    // The sub-item column goes when removal is forced, when a quantity column exists or when
    // components are combined. Delete is given whatever IndexOf returns, which is -1 when the
    // column is absent.
    if (alwaysRemove || HasQuantityColumn() || fData.CombineComponents) {
        Delete(IndexOf(bomcolSubNumber));
        return;
    }
    // An existing sub-item column stays where it is, so calling this twice adds only one.
    if (HasSubItemColumn()) return;
    // The column is first appended at the end and then moved to its place.
    fBOMColumnList.push_back({bomcolSubNumber, 5, "."});
    // With no item-number column, IndexOf gives -1 and the target is 0, so the sub-item column
    // goes to the front.
    const int target = IndexOf(bomcolItemNumber) + 1;
    // Moves the appended column one place left per step. For the default six columns, the item
    // number is at 0, so the target is 1, and steps i = 6 down to 2 carry it from index 6 to index
    // 1.
    for (int i = Count() - 1; i > target; --i)
        Exchange(i, i - 1);
}

void TBOMColumnList::SaveToUniCodeFile(TRecordWriter& writer) const {
    // A layout without columns writes nothing at all, its settings included, so it is missing
    // after a save and reload.
    if (fBOMColumnList.empty()) return;
    // Every setting is written only when it differs from a default-constructed layout. This
    // matches loading, which starts from the same defaults.
    const TBOMLayoutData def;
    const TBOMLayoutData& d = fData;
    writer.WriteRecordLine("");
    writer.WriteRecordLine("BOMColumnList:");
    writer.WriteStringIfChanged("  FontName", d.FontName, def.FontName);
    // The float writes pass the default before the value, while the bool, int and string writes
    // pass the value first.
    writer.WriteFloatIfChanged("  TextHeight", def.TextHeight, d.TextHeight);
    writer.WriteFloatIfChanged("  RowHeight", def.RowHeight, d.RowHeight);
    writer.WriteFloatIfChanged("  MarginTop", def.MarginTop, d.MarginTop);
    writer.WriteFloatIfChanged("  MarginLeft", def.MarginLeft, d.MarginLeft);
    writer.WriteBoolIfChanged("  PortraitOrientation", d.PortraitOrientation, def.PortraitOrientation);
    writer.WriteBoolIfChanged("  ColoredHeader", d.ColoredHeader, def.ColoredHeader);
    writer.WriteBoolIfChanged("  ColoredLines", d.ColoredLines, def.ColoredLines);
    // There is no IfChanged writer for the column type, so the comparison is done here and the
    // name is written as ColumnTypeOfName expects it.
    if (d.SortColumn != def.SortColumn) writer.WriteKey("  SortColumn", BOMColumnTypeName(d.SortColumn));
    writer.WriteFloatIfChanged("  Scale", def.Scale, d.Scale);
    writer.WriteFloatIfChanged("  OffsetX", def.Offset.X, d.Offset.X);
    writer.WriteFloatIfChanged("  OffsetY", def.Offset.Y, d.Offset.Y);
    writer.WriteBoolIfChanged("  ShowBorder", d.ShowBorder, def.ShowBorder);
    writer.WriteBoolIfChanged("  CombineComponents", d.CombineComponents, def.CombineComponents);
    writer.WriteBoolIfChanged("  KeepAccessoriesWithMain", d.KeepAccessoriesWithMain,
                              def.KeepAccessoriesWithMain);
    writer.WriteBoolIfChanged("  ShowHeader", d.ShowHeader, def.ShowHeader);
    writer.WriteBoolIfChanged("  ShowFooter", d.ShowFooter, def.ShowFooter);
    writer.WriteStringIfChanged("  LogoName", d.LogoName, def.LogoName);
    writer.WriteStringIfChanged("  Language", d.Language, def.Language);
    writer.WriteStringIfChanged("  Description", d.Description, def.Description);
    writer.WriteStringIfChanged("  LayoutFile", d.LayoutFile, def.LayoutFile);
    writer.WriteBoolIfChanged("  SortDescending", d.SortDescending, def.SortDescending);
    writer.WriteBoolIfChanged("  AutoTranslateLayout", d.AutoTranslateLayout, def.AutoTranslateLayout);
    writer.WriteIntIfChanged("  Align", d.Align, def.Align);
    writer.WriteIntIfChanged("  MaxLines", d.MaxLines, def.MaxLines);
    writer.WriteBoolIfChanged("  AllCapitals", d.AllCapitals, def.AllCapitals);
    writer.WriteBoolIfChanged("  TitleAtBottom", d.TitleAtBottom, def.TitleAtBottom);
    writer.WriteBoolIfChanged("  IgnoreTranslationList", d.IgnoreTranslationList, def.IgnoreTranslationList);
    writer.WriteBoolIfChanged("  SkipWithHiddenItem", d.SkipComponentsWithHiddenItemNumbers,
                              def.SkipComponentsWithHiddenItemNumbers);
    writer.WriteBoolIfChanged("  AddTotalRow", d.AddTotalRow, def.AddTotalRow);
    writer.WriteBoolIfChanged("  IgnoreManualQuantity", d.IgnoreManualQuantity, def.IgnoreManualQuantity);
    // Columns follow the settings; LoadColumnList takes the keys in any order.
    for (const TBOMColumnData& c : fBOMColumnList)
        SaveColumn(writer, c);
    writer.WriteRecordLine("End.");
}

// ---------------------------------------------------------------------------------------------

void TBOMColumnListList::Clear() {
    fList.clear();
    // The hose list's choice goes too: left behind it would pick a list of the next drawing.
    fItemIndex = -1;
    fItemIndexHoses = -1;
}

TBOMColumnList& TBOMColumnListList::Add() {
    // As with TBOMColumnList::Add, a later Add may move the lists, so the returned reference must
    // not be kept across it.
    return fList.emplace_back();
}

void TBOMColumnListList::Delete(int index) {
    DeleteIn(fList, index);
}

void TBOMColumnListList::Exchange(int index1, int index2) {
    ExchangeIn(fList, index1, index2);
}

TBOMColumnList* TBOMColumnListList::GetBOMColumnLists(int index) {
    return ItemIn(fList, index);
}

const TBOMColumnList* TBOMColumnListList::GetBOMColumnLists(int index) const {
    return ItemIn(fList, index);
}

// Both selections index the same list, so Delete or Exchange do not adjust fItemIndex or
// fItemIndexHoses.
TBOMColumnList* TBOMColumnListList::GetSelected() {
    return ItemIn(fList, fItemIndex);
}

TBOMColumnList* TBOMColumnListList::SelectedHoses() {
    return ItemIn(fList, fItemIndexHoses);
}

// Only the layouts are compared, in order and in number; the two selected indices are not.
bool TBOMColumnListList::Compare(const TBOMColumnListList& other) const {
    return std::equal(fList.begin(), fList.end(), other.fList.begin(), other.fList.end(),
                      [](const TBOMColumnList& a, const TBOMColumnList& b) { return a.Compare(b); });
}

// Layouts are found by their description, and the first match wins. PrepareForUse gives every
// layout a non-empty description.
int TBOMColumnListList::IndexOf(std::string_view bomColumnListName) const {
    for (int i = 0; i < Count(); ++i)
        if (SameTextAscii(fList[size_t(i)].fData.Description, bomColumnListName)) return i;
    return -1;
}

// The caller's vector is replaced, not appended to.
void TBOMColumnListList::AddToStrings(std::vector<std::string>& strings, bool includeInternal) const {
    strings.clear();
    // Without the internal layout, entry k of strings is layout k + 1, so a caller mapping a
    // picked string back to a layout must add 1.
    for (int i = includeInternal ? 0 : 1; i < Count(); ++i) {
        const std::string& description = fList[size_t(i)].fData.Description;
        // Unnamed layouts are shown by number with a translated prefix, unlike the untranslated
        // names PrepareForUse stores.
        std::string line = description.empty() ? _("Layout ") + std::to_string(i) : description;
        // Only layout 0 gets the suffix, and only when includeInternal lets it into the strings.
        if (i == 0) line += _(" (Editor)");
        strings.push_back(std::move(line));
    }
}

void TBOMColumnListList::PrepareForUse() {
    // An empty list first gets the default layout, named "Internal".
    if (fList.empty()) Add().MakeDefault("Internal");
    // With one layout, a copy of it is added as a second one with its border shown, so there are
    // always at least two layouts afterwards.
    if (Count() < 2) {
        // The copy is taken before push_back, because the push may move fList.front().
        TBOMColumnList copy = fList.front();
        copy.fData.Description.clear();
        copy.fData.ShowBorder = true;
        fList.push_back(std::move(copy));
    }
    // Fills in only empty descriptions. Layout 0 becomes "Internal" and layout i becomes "Layout
    // i", so a single "Internal" layout yields a copy named "Layout 1".
    for (size_t i = 0; i < fList.size(); ++i) {
        std::string& description = fList[i].fData.Description;
        if (description.empty())
            description = i == 0 ? std::string("Internal") : "Layout " + std::to_string(i);
    }
}

void TBOMColumnListList::SetDefaultLanguage(std::string_view defaultLanguage) {
    // An empty default changes nothing, in this function and in RemoveDefaultLanguage.
    if (defaultLanguage.empty()) return;
    for (TBOMColumnList& l : fList)
        if (l.fData.Language.empty()) l.fData.Language = defaultLanguage;
}

// Reverses SetDefaultLanguage, but it also clears a language that was set to the default on
// purpose, so that layout reads as having no language afterwards.
void TBOMColumnListList::RemoveDefaultLanguage(std::string_view defaultLanguage) {
    if (defaultLanguage.empty()) return;
    for (TBOMColumnList& l : fList)
        if (SameTextAscii(l.fData.Language, defaultLanguage)) l.fData.Language.clear();
}

void TBOMColumnListList::LoadColumnList(TRecordReader& reader) {
    TBOMColumnList list;
    std::string key, value;
    // Each call appends one new layout and leaves the ones already loaded in place.
    while (reader.NextKey(key, value, "END.")) {
        // A nested column record is read whole here. Any other key goes to the common keys first
        // and, except for a legacy reader, to the later keys, so a legacy file leaves the later
        // settings at their defaults.
        if (key == "BOMCOLUMN:"sv)
            list.fBOMColumnList.push_back(ReadColumn(reader));
        else if (!ReadCommonLayoutKey(list.fData, key, value) && !reader.IsLegacy())
            ReadLaterLayoutKey(list.fData, key, value);
    }
    // What was read is kept, also when the end of the file came first.
    fList.push_back(std::move(list));
}

void TBOMColumnListList::SaveToUniCodeFile(TRecordWriter& writer) const {
    // Layouts without columns write nothing, so after reloading the count can shrink and the saved
    // selections can point at other layouts.
    for (const TBOMColumnList& list : fList)
        list.SaveToUniCodeFile(writer);
}

// Unlike the record file, the dump writes every setting, default or not, and gives column types by
// identifier.
void TBOMColumnListList::Dump(TJsonWriter& w) const {
    w.BeginArray();
    for (const TBOMColumnList& list : fList) {
        const TBOMLayoutData& d = list.fData;
        w.BeginObject();
        w.Field("Class", "TBOMColumnList");
        w.Key("Data");
        w.BeginObject();
        w.Field("FontName", d.FontName);
        w.Field("TextHeight", d.TextHeight);
        w.Field("RowHeight", d.RowHeight);
        w.Field("MarginTop", d.MarginTop);
        w.Field("MarginLeft", d.MarginLeft);
        w.Field("PortraitOrientation", d.PortraitOrientation);
        w.Field("ColoredHeader", d.ColoredHeader);
        w.Field("ColoredLines", d.ColoredLines);
        w.Field("SortColumn", Ident(d.SortColumn));
        w.Field("ShowBorder", d.ShowBorder);
        w.Field("CombineComponents", d.CombineComponents);
        w.Field("KeepAccessoriesWithMain", d.KeepAccessoriesWithMain);
        // The offset goes out as one point value under "Offset", not as the two keys the record
        // file uses.
        w.Key("Offset");
        w.Point(d.Offset.X, d.Offset.Y);
        w.Field("Scale", d.Scale);
        w.Field("LogoName", d.LogoName);
        w.Field("ShowHeader", d.ShowHeader);
        w.Field("ShowFooter", d.ShowFooter);
        w.Field("Language", d.Language);
        w.Field("Description", d.Description);
        w.Field("LayoutFile", d.LayoutFile);
        w.Field("SortDescending", d.SortDescending);
        w.Field("AutoTranslateLayout", d.AutoTranslateLayout);
        w.Field("Align", d.Align);
        w.Field("MaxLines", d.MaxLines);
        w.Field("AllCapitals", d.AllCapitals);
        w.Field("TitleAtBottom", d.TitleAtBottom);
        w.Field("IgnoreTranslationList", d.IgnoreTranslationList);
        w.Field("SkipComponentsWithHiddenItemNumbers", d.SkipComponentsWithHiddenItemNumbers);
        w.Field("AddTotalRow", d.AddTotalRow);
        w.Field("IgnoreManualQuantity", d.IgnoreManualQuantity);
        w.EndObject();
        w.Key("BOMColumnList");
        w.BeginArray();
        for (const TBOMColumnData& c : list.fBOMColumnList) {
            w.BeginObject();
            w.Field("Class", "TBOMColumn");
            w.Field("ColumnType", Ident(c.ColumnType));
            w.Field("ColumnWidth", c.ColumnWidth);
            w.Field("ColumnTitle", c.ColumnTitle);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
}
