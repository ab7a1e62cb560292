#pragma once

#include <QHash>
#include <QString>

#include "runtime/Errors.h"

// A template whose holes were not all filled, or a value given for no hole: a slip in the
// code that builds the statement, caught before the server reads the text.
class ESqlTemplate : public Exception {
public:
    using Exception::Exception;
};

// A statement's text with named holes, {NAME} (capital letters, digits and "_"), filled
// from a map in one pass: the text a hole takes is not read again for holes, so the order
// of the values does not matter. A hole may stand more than once. Braces around anything
// else are the statement's own.
class TSqlTemplate {
public:
    explicit TSqlTemplate(QString text) : FText(std::move(text)) {}

    // Raises ESqlTemplate naming a hole that has no value, or a value that has no hole.
    QString Fill(const QHash<QString, QString>& values) const;

private:
    QString FText;
};
