/*
 * Handles revision-table layouts: each layout holds row, text, scale, offset, alignment and flag
 * settings plus an ordered list of columns, and a list holds any number of layouts. Loading reads
 * keyed records until an end marker and hands each nested column record to ReadColumn. Saving
 * writes each column's type but writes the other column and layout values only when they differ
 * from a default-constructed value. Comparison is field by field in list order, and Dump renders
 * the same data as a JSON array.
 */
#include "model/RevisionLayouts.h"
#include "model/IndexedLists.h"

#include <algorithm>

#include "model/JsonWriter.h"
#include "model/KeyValues.h"

using namespace std::string_view_literals;

namespace {

// Indexed by TRevisionColumnType and used both to read and write COLUMNTYPE and as the fallback
// display title, so its order must follow the enum.
constexpr std::string_view ColumnTypeNames[RevisionColumnTypeCount] = {
    "Revision", "Date", "Description", "Drawn", "Checked", "SAP Code", "User1", "User2"};

TRevisionColumnData ReadColumn(TRecordReader& reader) {
    TRevisionColumnData c;
    std::string key, value;
    // Consumes keys up to and including the column's own end marker, so the caller's loop resumes
    // after the column record.
    while (reader.NextKey(key, value, "ENDREVISIONCOLUMN.")) {
        if (key == "COLUMNTYPE"sv) {
            // A name not in the table yields a negative index and becomes revcolNumber, e.g. "Foo"
            // gives -1 and revcolNumber, while "Drawn" gives index 3.
            const int type = IndexOfName(value, ColumnTypeNames, RevisionColumnTypeCount);
            c.ColumnType = type < 0 ? revcolNumber : TRevisionColumnType(type);
        } else if (key == "COLUMNWIDTH"sv) {
            ReadFloatKeeping(c.ColumnWidth, value);
        } else if (key == "COLUMNTITLE"sv) {
            c.ColumnTitle = value;
        }
    }
    return c;
}

// Identifiers for the JSON dump, in the same order as ColumnTypeNames.
constexpr std::string_view ColumnTypeIdents[RevisionColumnTypeCount] = {
    "revcolNumber",    "revcolDate", "revcolDescription", "revcolDrawnBy",
    "revcolCheckedBy", "revcolCode", "revcolUser1",       "revcolUser2"};

// Floats are compared through SameFloat and the alignment and flags exactly; the columns are
// compared separately in TRevisionLayout::Compare.
bool SameLayoutData(const TRevisionLayoutData& a, const TRevisionLayoutData& b) {
    return SameFloat(a.RowHeight, b.RowHeight) && SameFloat(a.TextHeight, b.TextHeight) &&
           SameFloat(a.Scale, b.Scale) && SameFloat(a.Offset.X, b.Offset.X) &&
           SameFloat(a.Offset.Y, b.Offset.Y) && a.Align == b.Align && a.ShowHeader == b.ShowHeader &&
           a.Reverse == b.Reverse;
}

bool IsUserColumn(const TRevisionColumnData& c) {
    return c.ColumnType == revcolUser1 || c.ColumnType == revcolUser2;
}

void SaveColumn(TRecordWriter& writer, const TRevisionColumnData& c) {
    // A default-constructed column is the baseline, so width and title are omitted when unchanged
    // while the type is always written.
    const TRevisionColumnData def;
    writer.WriteRecordLine("  RevisionColumn:");
    writer.WriteKey("    ColumnType", RevisionColumnTypeName(c.ColumnType));
    writer.WriteFloatIfChanged("    ColumnWidth", def.ColumnWidth, c.ColumnWidth);
    writer.WriteStringIfChanged("    ColumnTitle", c.ColumnTitle, def.ColumnTitle);
    writer.WriteRecordLine("  EndRevisionColumn.");
}

} // namespace

std::string_view RevisionColumnTypeName(TRevisionColumnType type) {
    // An out-of-range type falls back to the first name, "Revision".
    return type < RevisionColumnTypeCount ? ColumnTypeNames[type] : ColumnTypeNames[0];
}

std::string TRevisionColumnData::DisplayTitle() const {
    // An empty title shows the type name, e.g. a revcolDate column with title "" displays "Date".
    return ColumnTitle.empty() ? std::string(RevisionColumnTypeName(ColumnType)) : ColumnTitle;
}

bool TRevisionColumnData::Compare(const TRevisionColumnData& other) const {
    return ColumnType == other.ColumnType && SameFloat(ColumnWidth, other.ColumnWidth) &&
           ColumnTitle == other.ColumnTitle;
}

void TRevisionLayout::Clear() {
    fColumnList.clear();
    fData = {};
}

TRevisionColumnData& TRevisionLayout::Add() {
    return fColumnList.emplace_back();
}

void TRevisionLayout::Delete(int index) {
    DeleteIn(fColumnList, index);
}

void TRevisionLayout::Exchange(int index1, int index2) {
    ExchangeIn(fColumnList, index1, index2);
}

TRevisionColumnData* TRevisionLayout::GetColumns(int index) {
    return ItemIn(fColumnList, index);
}

const TRevisionColumnData* TRevisionLayout::GetColumns(int index) const {
    return ItemIn(fColumnList, index);
}

// Linear scan that returns the first column of that type, or -1 when none has it.
int TRevisionLayout::IndexOf(TRevisionColumnType columnType) const {
    for (int i = 0; i < Count(); ++i)
        if (fColumnList[size_t(i)].ColumnType == columnType) return i;
    return -1;
}

bool TRevisionLayout::HasUserColomn() const {
    return std::any_of(fColumnList.begin(), fColumnList.end(), IsUserColumn);
}

void TRevisionLayout::MakeDefault() {
    Clear();
    // Only the number column carries a title; the others display their type names through
    // DisplayTitle. The widths total 180.
    fColumnList = {{revcolNumber, 10, "Rev"},
                   {revcolDate, 20, ""},
                   {revcolDrawnBy, 20, ""},
                   {revcolCheckedBy, 20, ""},
                   {revcolDescription, 110, ""}};
}

bool TRevisionLayout::Compare(const TRevisionLayout& other) const {
    // The four-iterator std::equal returns false when the lengths differ, so the column count and
    // order both count as differences.
    return SameLayoutData(fData, other.fData) &&
           std::equal(
               fColumnList.begin(), fColumnList.end(), other.fColumnList.begin(), other.fColumnList.end(),
               [](const TRevisionColumnData& a, const TRevisionColumnData& b) { return a.Compare(b); });
}

TRevisionLayout& TRevisionLayoutList::Add() {
    return fRevisionLayoutList.emplace_back();
}

void TRevisionLayoutList::Delete(int index) {
    DeleteIn(fRevisionLayoutList, index);
}

void TRevisionLayoutList::Exchange(int index1, int index2) {
    ExchangeIn(fRevisionLayoutList, index1, index2);
}

TRevisionLayout* TRevisionLayoutList::GetRevisionLayouts(int index) {
    return ItemIn(fRevisionLayoutList, index);
}

const TRevisionLayout* TRevisionLayoutList::GetRevisionLayouts(int index) const {
    return ItemIn(fRevisionLayoutList, index);
}

bool TRevisionLayoutList::Compare(const TRevisionLayoutList& other) const {
    // Layouts must match one to one in the same order; lists of different lengths compare unequal.
    return std::equal(fRevisionLayoutList.begin(), fRevisionLayoutList.end(),
                      other.fRevisionLayoutList.begin(), other.fRevisionLayoutList.end(),
                      [](const TRevisionLayout& a, const TRevisionLayout& b) { return a.Compare(b); });
}

bool TRevisionLayoutList::HasUserColomn() const {
    return std::any_of(fRevisionLayoutList.begin(), fRevisionLayoutList.end(),
                       [](const TRevisionLayout& l) { return l.HasUserColomn(); });
}

// Keys not listed below are skipped, and the layout is appended however the loop ends.
void TRevisionLayoutList::LoadRevisionLayout(TRecordReader& reader) {
    TRevisionLayout layout;
    // Fields are written straight into the local layout, which is moved into the list only after
    // its record ends.
    TRevisionLayoutData& d = layout.fData;
    std::string key, value;
    while (reader.NextKey(key, value, "ENDREVISIONLAYOUT.")) {
        if (key == "ROWHEIGHT"sv) {
            d.RowHeight = ParseRecordFloat(value, 5);
        } else if (key == "TEXTHEIGHT"sv) {
            d.TextHeight = ParseRecordFloat(value, 2.5);
        } else if (key == "SCALE"sv) {
            ReadFloatKeeping(d.Scale, value);
        } else if (key == "OFFSETX"sv) {
            ReadFloatKeeping(d.Offset.X, value);
        } else if (key == "OFFSETY"sv) {
            ReadFloatKeeping(d.Offset.Y, value);
        } else if (key == "ALIGN"sv) {
            // Align keeps its current value when the text does not parse as an integer.
            if (const auto v = ParseRecordInt(value)) d.Align = *v;
        } else if (key == "SHOWHEADER"sv) {
            d.ShowHeader = YesNoToBool(value);
        } else if (key == "REVERSE"sv) {
            d.Reverse = YesNoToBool(value);
        } else if (key == "REVISIONCOLUMN:"sv) {
            // Each nested column is appended in file order, matching the order in which
            // SaveRevisionLayout writes them.
            layout.fColumnList.push_back(ReadColumn(reader));
        }
    }
    fRevisionLayoutList.push_back(std::move(layout));
}

void SaveRevisionLayout(TRecordWriter& writer, const TRevisionLayout& layout) {
    const TRevisionLayoutData def;
    const TRevisionLayoutData& d = layout.fData;
    // An empty line goes ahead of each layout record, so consecutive layouts are separated by a
    // blank line.
    writer.WriteRecordLine("");
    writer.WriteRecordLine("RevisionLayout:");
    writer.WriteFloatIfChanged("  RowHeight", def.RowHeight, d.RowHeight);
    writer.WriteFloatIfChanged("  TextHeight", def.TextHeight, d.TextHeight);
    writer.WriteFloatIfChanged("  Scale", def.Scale, d.Scale);
    writer.WriteFloatIfChanged("  OffsetX", def.Offset.X, d.Offset.X);
    writer.WriteFloatIfChanged("  OffsetY", def.Offset.Y, d.Offset.Y);
    // The int and bool writers take the value before the default, the reverse of the float
    // writer's argument order.
    writer.WriteIntIfChanged("  Align", d.Align, def.Align);
    writer.WriteBoolIfChanged("  ShowHeader", d.ShowHeader, def.ShowHeader);
    writer.WriteBoolIfChanged("  Reverse", d.Reverse, def.Reverse);
    // Columns are written inside the layout record, before its end line, so that loading reads
    // them as part of the same layout.
    for (const TRevisionColumnData& c : layout.fColumnList)
        SaveColumn(writer, c);
    writer.WriteRecordLine("EndRevisionLayout.");
}

// Each layout becomes a separate record in list order; an empty list writes nothing.
void TRevisionLayoutList::SaveToUniCodeFile(TRecordWriter& writer) const {
    for (const TRevisionLayout& layout : fRevisionLayoutList)
        SaveRevisionLayout(writer, layout);
}

// Writes one JSON object per layout, holding a class tag, a Data object for the settings and a
// ColumnList array of column objects.
void TRevisionLayoutList::Dump(TJsonWriter& w) const {
    w.BeginArray();
    for (const TRevisionLayout& layout : fRevisionLayoutList) {
        const TRevisionLayoutData& d = layout.fData;
        w.BeginObject();
        w.Field("Class", "TRevisionLayout");
        w.Key("Data");
        w.BeginObject();
        w.Field("RowHeight", d.RowHeight);
        w.Field("TextHeight", d.TextHeight);
        w.Field("Scale", d.Scale);
        w.Key("Offset");
        // The offset is written as a point rather than as two separate fields.
        w.Point(d.Offset.X, d.Offset.Y);
        w.Field("Align", d.Align);
        w.Field("ShowHeader", d.ShowHeader);
        w.Field("Reverse", d.Reverse);
        w.EndObject();
        w.Key("ColumnList");
        w.BeginArray();
        for (const TRevisionColumnData& c : layout.fColumnList) {
            w.BeginObject();
            w.Field("Class", "TRevisionColumn");
            w.Field("ColumnType",
                    ColumnTypeIdents[c.ColumnType < RevisionColumnTypeCount ? c.ColumnType : 0]);
            w.Field("ColumnWidth", c.ColumnWidth);
            w.Field("ColumnTitle", c.ColumnTitle);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
}
