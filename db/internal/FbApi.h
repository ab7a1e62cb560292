#pragma once

#include <firebird/Interface.h>

#include <QString>
#include <vector>

#include "db/Charset.h"
#include "db/internal/FbRef.h"

// The process's entry to the Firebird client library, and a status object that turns
// every error into EDatabaseError with the library's own formatted text.
Firebird::IMaster* FbMaster();
Firebird::IUtil* FbUtil();

class TFbStatus {
public:
    // Texts the server puts in a status (trigger messages, names, values) arrive in the
    // connection's character set; before a connection exists, file names go as UTF-8.
    explicit TFbStatus(TCharset charset = TCharset::Utf8);
    ~TFbStatus();
    TFbStatus(const TFbStatus&) = delete;
    TFbStatus& operator=(const TFbStatus&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &FWrapper; }
    bool Failed() const;
    // The formatted status, without the lines that only locate the tool's own blocks.
    QString Text() const;
    std::vector<long> Codes() const;
    long ConcurrentTransaction() const;
    // Raises EDatabaseError with the formatted status when the last call failed.
    void Check();

private:
    Firebird::IStatus* FStatus;
    Firebird::CheckStatusWrapper FWrapper;
    TCharset FCharset;
};
