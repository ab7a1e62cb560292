#pragma once

#include <QByteArray>
#include <QString>
#include <exception>
#include <vector>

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
// Codes are the server's error numbers (gdscodes), in the order it reported them; for a
// conflict, the server also names the transaction whose change stood in the way. An error
// already told in the user's words keeps the server's own text as its details.
class EDatabaseError : public Exception {
public:
    explicit EDatabaseError(QString message, std::vector<long> codes = {}, long concurrentTransaction = 0,
                            QString details = QString())
        : Exception(std::move(message)), FCodes(std::move(codes)), FConcurrentTransaction(concurrentTransaction),
          FDetails(std::move(details))
    {
    }
    const std::vector<long>& Codes() const noexcept { return FCodes; }
    bool HasCode(long code) const noexcept;
    long ConcurrentTransaction() const noexcept { return FConcurrentTransaction; }
    const QString& Details() const noexcept { return FDetails; }

private:
    std::vector<long> FCodes;
    long FConcurrentTransaction;
    QString FDetails;
};

// The text of any error: our own message, or what() of other standard errors.
QString ErrorText(const std::exception& e);
