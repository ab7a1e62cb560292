#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The one error base of the tool: every failure the user may see carries its text here.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A text that is not a number (or not a date) where one was needed.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that could not be opened or read.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// Any error reported by the database or its client library; the text is the server's.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// The text of any error: our own message, or what() of other standard errors.
QString ErrorText(const std::exception& e);
