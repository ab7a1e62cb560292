#pragma once

#include <QString>

// What starts at a position of a statement text, as Firebird reads it: a quoted text or
// name, a comment, or plain code; and where it ends. Whatever looks like a parameter or a
// terminator inside the first two is neither.
struct TSqlSpan {
    enum class TKind { Code, Quoted, Comment };
    TKind Kind = TKind::Code;
    int End = 0;  // one past the span; for code, one past the position asked about
};

// A quote runs to its closing quote (a doubled quote stays inside), "--" to the end of its
// line (the line break is not in it), "/*" past its "*/"; unclosed, to the end of the text.
TSqlSpan SqlSpanAt(const QString& sql, int at);
