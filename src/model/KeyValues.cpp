/*
 * Supplies the conversions and the line reader and writer of the key/value record text. ReadLine
 * cuts the text into lines, and SplitKeyValue cuts each line into an upper-cased key and a trimmed
 * value. Record readers loop on NextKey until their terminator, while SkipRecord and the cut-off
 * flags deal with text that nests too deep or ends early. TRecordWriter appends "KEY=value" lines
 * ending in CR LF and can leave out values equal to their defaults. Numbers go through to_chars
 * and from_chars, which ignore the locale, and the UTF-8 helpers check text, repair it, or decode
 * the legacy code page into it.
 */
#include "model/KeyValues.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

bool IsBlankChar(char c) {
    // The byte is compared as unsigned, so bytes of 0x80 and above, which belong to UTF-8
    // sequences, are never trimmed. Every control character and the space are.
    return static_cast<unsigned char>(c) <= 32;
}

// Only a to z change, so UTF-8 bytes pass untouched.
char UpperChar(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

} // namespace

std::string_view TrimRecordText(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlankChar(s[b]))
        ++b;
    while (e > b && IsBlankChar(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::string UpperAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = UpperChar(c);
    return r;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperChar(a[i]) != UpperChar(b[i])) return false;
    return true;
}

// The key is everything before the first "=", trimmed and upper-cased, and the value is everything
// after it, trimmed. E.g. " Name = a=b " gives key "NAME" and value "a=b". Without "=", the whole
// trimmed line is the key and the value is empty.
void SplitKeyValue(std::string_view line, std::string& key, std::string& value) {
    size_t eq = line.find('=');
    std::string_view k = TrimRecordText(eq == std::string_view::npos ? line : line.substr(0, eq));
    key.assign(k);
    for (char& c : key)
        c = UpperChar(c);
    if (eq == std::string_view::npos)
        value.clear();
    else
        value.assign(TrimRecordText(line.substr(eq + 1)));
}

std::string BoolToYesNo(bool b) {
    return b ? "Yes" : "No";
}

// Only "yes" in any ASCII case is true; empty or any other text is false.
bool YesNoToBool(std::string_view text) {
    return SameTextAscii(TrimRecordText(text), "YES");
}

std::optional<int32_t> ParseRecordInt(std::string_view text) {
    text = TrimRecordText(text);
    // from_chars accepts a leading "-" but not "+", so the plus is dropped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int32_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    // Anything after the digits, or a number outside the int32 range (from_chars reports
    // result_out_of_range), gives nullopt.
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<double> TryParseRecordFloat(std::string_view text) {
    text = TrimRecordText(text);
    bool negative = false;
    // The sign is taken here because from_chars accepts no "+". The magnitude is parsed unsigned
    // and negated at the end, e.g. "-1.5e3" gives -1500.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Only digits, one point and an exponent: no hexadecimal, no "inf" or "nan".
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
        return std::nullopt;
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // Trailing text, an exponent too large for a double, or a non-finite result gives nullopt.
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return negative ? -v : v;
}

double ParseRecordFloat(std::string_view text, double defaultValue) {
    return TryParseRecordFloat(text).value_or(defaultValue);
}

std::string FormatFixed(double value, int decimals) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

void TrimTrailingZeros(std::string& text) {
    // E.g. "12.500" becomes "12.5", and "3.000" becomes "3." and then "3".
    if (text.find('.') == std::string::npos) return;
    // The point stops the search, so something is always left.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
}

std::string FormatRecordFloat(int digits, double value) {
    // digits is the number of decimals after the point, clamped to 0..18.
    if (digits < 0) digits = 0;
    if (digits > 18) digits = 18;
    // Narrowing to float limits the text to float precision. A value beyond float range becomes
    // infinite and, like NaN, is written as "0".
    float single = static_cast<float>(value);
    if (!std::isfinite(single)) return "0";
    // Seven significant digits first, then the fixed-point form with the requested decimals.
    // to_chars is used throughout: it ignores the process locale, which a GUI may have set.
    char buf[64];
    // The value is rounded to seven significant digits (one before the point, six after) and read
    // back. E.g. 0.1 narrowed to float is 0.100000001490116; it prints as "1.000000e-01" and reads
    // back as the double nearest 0.1.
    auto r = std::to_chars(buf, buf + sizeof buf, double(single), std::chars_format::scientific, 6);
    double rounded = 0;
    std::from_chars(buf, r.ptr, rounded);
    // Zero is handled apart because log10(0) is minus infinity, and converting that to int is
    // undefined.
    int exponent = rounded == 0 ? 0 : int(std::floor(std::log10(std::fabs(rounded))));
    if (exponent >= 7) {
        // More integer digits than significant ones: scientific notation, which readers accept.
        std::string s(buf, r.ptr);
        // E.g. 12345678 prints as "1.234568e+07" and is returned as "1.234568E+07", while 1e7
        // gives "1E+07".
        size_t e = s.find('e');
        std::string mant = s.substr(0, e), exp = s.substr(e + 1);
        TrimTrailingZeros(mant);
        return mant + "E" + exp;
    }
    // Below 10^7 the fixed form is used, e.g. 0.1 with five decimals gives "0.10000", which is
    // trimmed to "0.1".
    std::string s = FormatFixed(rounded, digits);
    TrimTrailingZeros(s);
    // A small negative value such as -0.000001 with five decimals gives "-0.00000", which trims to
    // "-0" and is written as "0".
    if (s == "-0") s = "0";
    return s;
}

bool SameFloat(double a, double b) {
    // The tolerance is 1e-12 times the smaller magnitude, but never below an absolute 1e-12. E.g.
    // 1e6 and 1e6 + 1e-7 differ by 1e-7, within the tolerance of 1e-6, so they count as the same;
    // 0 and 1e-13 also count as the same.
    double tol = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
    return std::fabs(a - b) <= tol;
}

namespace {

// The length of the well-formed UTF-8 sequence at S (N bytes left), 0 when none starts there.
size_t Utf8SequenceLength(const unsigned char* s, size_t n) {
    // s[0] is read unguarded, so N must be at least 1.
    const unsigned char c = s[0];
    if (c < 0x80) return 1;
    size_t len;
    uint32_t cp;
    // Lead bytes 0xC0, 0xC1 and 0xF5 and above are refused, as is a lone continuation byte (0x80
    // to 0xBF), because none of them starts a valid sequence.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes is not well formed.
    if (len > n) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((s[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[k] & 0x3F);
    }
    // Overlong forms (values a shorter sequence could hold), UTF-16 surrogates and values above
    // U+10FFFF are refused.
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return len;
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size(), i = 0;
    while (i < n) {
        // Fast path over ASCII, eight bytes at a time.
        while (i + 8 <= n) {
            uint64_t w;
            // memcpy reads the eight bytes without needing an aligned load. The mask tests each
            // byte's high bit, so a single non-ASCII byte ends the fast path.
            std::memcpy(&w, s + i, 8);
            if (w & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        // The slow path checks one sequence and advances by its length, and then the fast path
        // resumes.
        const size_t len = Utf8SequenceLength(s + i, n - i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string ReplaceInvalidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const size_t len = Utf8SequenceLength(s + i, bytes.size() - i);
        // Each refused byte becomes one U+FFFD and the scan moves on by one byte. So a three-byte
        // sequence cut off after two bytes gives two replacement characters.
        if (len == 0) {
            text += "\xEF\xBF\xBD";
            ++i;
        } else {
            text.append(bytes.substr(i, len));
            i += len;
        }
    }
    return text;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    static const uint16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
            continue;
        }
        // Bytes 0x80 to 0x9F take their code point from the table, and 0xA0 to 0xFF keep the
        // byte's own value. Every table entry is below 0x10000, so two or three UTF-8 bytes always
        // suffice, e.g. 0xE9 becomes 0xC3 0xA9.
        uint32_t cp = (c < 0xA0) ? high[c - 0x80] : c;
        if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

bool HasUtf8ByteOrderMark(const std::string& fileName) {
    std::ifstream f(fileName, std::ios::binary);
    if (!f) return false;
    char b[3];
    f.read(b, 3);
    // The result is also false when the file cannot be opened or holds fewer than three bytes.
    return f.gcount() == 3 && b[0] == '\xEF' && b[1] == '\xBB' && b[2] == '\xBF';
}

// ---------------------------------------------------------------------------------------------

TRecordReader::TRecordReader(std::string&& text, TRecordVariant variant)
    : fOwned(std::move(text)), fText(fOwned), fVariant(variant) {
    // fText views fOwned, so fOwned must be initialized first, as its earlier declaration ensures.
    // A leading byte order mark is skipped so the first key reads clean.
    if (fText.starts_with("\xEF\xBB\xBF")) fPos = 3;
}

TRecordReader::TRecordReader(std::string_view text, TRecordVariant variant) : fText(text), fVariant(variant) {
    if (fText.starts_with("\xEF\xBB\xBF")) fPos = 3;
}

bool TRecordReader::ReadLine(std::string_view& line) {
    if (fPos >= fText.size()) return false;
    const char* base = fText.data();
    size_t n = fText.size();
    size_t start = fPos, i = fPos;
    // In this variant, "a" CR LF "b" CR "c" gives the lines a, b and c. A last line without a
    // break is returned as is, and a break at the very end yields no extra empty line, because
    // fPos then reaches the size.
    if (fVariant == TRecordVariant::UniCode) {
        // CR LF, lone LF and lone CR all end a line.
        while (i < n && base[i] != '\n' && base[i] != '\r')
            ++i;
        line = std::string_view(base + start, i - start);
        if (i < n && base[i] == '\r') ++i;
        if (i < n && base[i] == '\n') ++i;
    } else {
        // The legacy variant breaks lines at LF only; a CR before it belongs to the break.
        while (i < n && base[i] != '\n')
            ++i;
        size_t end = i;
        // E.g. "a" CR "b" CR LF gives the single line "a" CR "b". Only a CR directly before the LF
        // is dropped.
        if (end > start && base[end - 1] == '\r') --end;
        line = std::string_view(base + start, end - start);
        if (i < n) ++i;
    }
    fPos = i;
    return true;
}

bool TRecordReader::ReadRecordLine(std::string& key, std::string& value) {
    std::string_view line;
    if (!ReadLine(line)) return false;
    // Empty lines and lines starting with "*" are comments. False is also returned at the end of
    // the text, so callers use AtEnd to tell the two cases apart.
    if (line.empty() || line.front() == '*') return false;
    SplitKeyValue(line, key, value);
    // A line of spaces only is blank, too.
    return !key.empty() || !value.empty() || line.find('=') != std::string_view::npos;
}

bool TRecordReader::ReadRecordLineUnfiltered(std::string& key, std::string& value) {
    std::string_view line;
    if (!ReadLine(line)) return false;
    if (line.empty()) return false;
    SplitKeyValue(line, key, value);
    return true;
}

bool TRecordReader::NextTopLevelKey(std::string& key, std::string& value, std::string_view terminator) {
    while (!AtEnd())
        if (ReadRecordLine(key, value)) return key != terminator;
    // Unlike NextKey, reaching the end here is not counted as damage.
    return false;
}

bool TRecordReader::NextKey(std::string& key, std::string& value, std::string_view terminator) {
    while (!AtEnd())
        if (ReadRecordLine(key, value)) return key != terminator;
    // Each enclosing reader's NextKey meets the end in turn. A file cut off inside a text block
    // therefore counts the block, its list, the layout and the layout list: four damaged records
    // from the Layouts readers alone.
    ++fDamagedRecords;
    // The innermost record the text ended in is the one cut off; those around it keep what they
    // had read before it.
    if (!fCutOff) fCutOff = fCutOffUnclaimed = true;
    return false;
}

void TRecordReader::SkipRecord() {
    ++fDamagedRecords;
    // Depth 1 stands for the record being skipped, whose opening key the caller has already read.
    int depth = 1;
    std::string key, value;
    // Table cells open with "...START:" and close with "...END." rather than "END...", and an
    // I-border's comment line is a key with a colon whose value may be empty: neither may throw
    // the count off, or the skip would run to the end of the file.
    const auto opens = [](const std::string& k) {
        // E.g. "LAYOUT:" opens a record, while a lone ":" does not.
        return k.size() > 1 && k.back() == ':' && k != "COMMENTS:";
    };
    const auto closes = [](const std::string& k) {
        const std::string_view v(k);
        // E.g. "ENDLAYOUT." and "CELLEND." close a record, while "END" without a point does not.
        return v.size() > 3 && v.back() == '.' && (v.substr(0, 3) == "END" || v.ends_with("END."));
    };
    while (depth > 0 && !AtEnd()) {
        // Only bare keys count, so a line with a value neither opens nor closes. Keys arrive
        // upper-cased, so "End." is seen as "END." and closes. If the text ends first, the loop
        // stops there.
        if (!ReadRecordLine(key, value) || !value.empty()) continue;
        if (opens(key))
            ++depth;
        else if (closes(key))
            --depth;
    }
}

// ---------------------------------------------------------------------------------------------

void TRecordWriter::WriteRecordLine(std::string_view text) {
    fText.append(text);
    fText.append("\r\n");
}

void TRecordWriter::WriteKey(std::string_view key, std::string_view value) {
    // The line is written as key=value with no spaces, and the reader's trimming and upper-casing
    // read other spellings the same way.
    fText.append(key);
    fText.push_back('=');
    fText.append(value);
    fText.append("\r\n");
}

// The IfChanged writers leave out a value equal to its default, so the text holds only what
// differs from the default.
void TRecordWriter::WriteStringIfChanged(std::string_view key, std::string_view value, std::string_view def) {
    if (value != def) WriteKey(key, value);
}

void TRecordWriter::WriteBoolIfChanged(std::string_view key, bool value, bool def) {
    if (value != def) WriteBool(key, value);
}

void TRecordWriter::WriteIntIfChanged(std::string_view key, int64_t value, int64_t def) {
    if (value != def) WriteInt(key, value);
}

// This one takes the default before the value. Equality here is SameFloat's, so a difference
// within its tolerance is not written.
void TRecordWriter::WriteFloatIfChanged(std::string_view key, double def, double value) {
    if (!SameFloat(value, def)) WriteFloat(key, value);
}

void TRecordWriter::WritePointIfChanged(std::string_view key, TPoint value, TPoint def) {
    // The point is written on one line as "X,Y", whereas WritePointRecord writes a nested record.
    if (value != def) WriteKey(key, std::to_string(value.X) + "," + std::to_string(value.Y));
}

void TRecordWriter::WriteFloat(std::string_view key, double value) {
    // The value gets at most five decimals, with trailing zeros dropped by FormatRecordFloat.
    WriteKey(key, FormatRecordFloat(5, value));
}
void TRecordWriter::WriteInt(std::string_view key, int64_t value) {
    WriteKey(key, std::to_string(value));
}
void TRecordWriter::WriteBool(std::string_view key, bool value) {
    WriteKey(key, BoolToYesNo(value));
}

void TRecordWriter::WritePointRecord(std::string_view name, TPoint p) {
    // The record is the bare name line, the indented X and Y keys, and an "End." terminator, which
    // SplitKeyValue reads back as the key "END.".
    WriteRecordLine(std::string("  ") + std::string(name));
    WriteInt("    X", p.X);
    WriteInt("    Y", p.Y);
    WriteRecordLine("  End.");
}

// ---------------------------------------------------------------------------------------------

void TKeyValue::Clear() {
    fKey.clear();
    fValue.clear();
    fHasKey = fHasKeyAndValue = fIsEnd = false;
}

// Unlike SplitKeyValue, this keeps the key's case. "k = v" sets HasKeyAndValue. A bare word ending
// in ":" or "." sets HasKey, and "End." in any case also sets IsEnd. Any other text leaves every
// flag false, so IsKey then matches nothing.
void TKeyValue::ParseFromString(std::string_view s) {
    Clear();
    s = TrimRecordText(s);
    if (s.empty()) return;
    size_t eq = s.find('=');
    if (eq != std::string_view::npos) {
        fKey.assign(TrimRecordText(s.substr(0, eq)));
        fValue.assign(TrimRecordText(s.substr(eq + 1)));
        fHasKeyAndValue = true;
    } else if (s.back() == ':' || s.back() == '.') {
        fHasKey = true;
        fKey.assign(s);
        fIsEnd = SameTextAscii(s, "End.");
    }
}

bool TKeyValue::IsKey(std::string_view s) const {
    if (!fHasKey && !fHasKeyAndValue) return false;
    return SameTextAscii(fKey, s);
}

void TKeyValue::TrimKey() {
    // Every space goes, including those inside the key, e.g. "ATTACHED TO" becomes "ATTACHEDTO".
    std::erase(fKey, ' ');
}

// A linear search; if names repeat ignoring case, the first match wins.
int IndexOfName(std::string_view value, const std::string_view* names, int count) {
    for (int i = 0; i < count; ++i)
        if (SameTextAscii(value, names[i])) return i;
    return -1;
}
