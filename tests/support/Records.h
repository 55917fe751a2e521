#pragma once
// Reads test drawings written inline: the body of a symbol record, closed here.
#include <memory>
#include <string>

#include "components/SymbolObjectSymbol.h"
#include "model/JsonWriter.h"
#include "model/KeyValues.h"

inline std::unique_ptr<TSymbolObjectSymbol> ReadSymbol(const std::string& body,
                                                       TRecordVariant variant = TRecordVariant::UniCode) {
    auto s = std::make_unique<TSymbolObjectSymbol>();
    TRecordReader r(body + "End.\r\n", variant);
    s->LoadFromReader(r);
    return s;
}

// Reads a record whose keyword line has been consumed; what follows its terminator is returned.
inline std::string ReadRecord(TSymbolObject& obj, const std::string& body,
                              TRecordVariant variant = TRecordVariant::UniCode) {
    TRecordReader reader(body + "after\r\n", variant);
    obj.LoadFromReader(reader);
    std::string_view next;
    return reader.ReadLine(next) ? std::string(next) : std::string();
}

// The object's --dump JSON on one line.
inline std::string DumpOf(const TSymbolObject& obj) {
    TJsonWriter w(false);
    obj.Dump(w);
    return w.Text();
}
