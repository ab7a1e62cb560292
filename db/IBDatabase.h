#pragma once

#include <QString>
#include <map>
#include <memory>

#include "db/Charset.h"
#include "runtime/Segredo.h"
#include "runtime/Termination.h"

namespace Firebird {
class IAttachment;
}

class TIBQuery;
class TIBTransaction;
class TStatementCache;
class TDatabaseQueryGate;
class TDatabaseTransactionGate;

// The server's (or the embedded engine's) version, read when the database opens.
// InterBase and servers too old to report a Firebird version read as 0.0.
struct TServerVersion {
    int Major = 0;
    int Minor = 0;
    QString Text;
    bool AtLeast(int major, int minor) const { return Major > major || (Major == major && Minor >= minor); }
};

// One connection to a Firebird database: a plain path opens the file through the
// embedded engine, "host:path" goes through a server. It owns its default transaction,
// in which every query bound to it runs. While open, a termination request cancels the
// call it waits in, and an exit() that skips its destructor still closes it.
class TIBDatabase : private IInterruptible {
public:
    TIBDatabase();
    ~TIBDatabase();
    TIBDatabase(const TIBDatabase&) = delete;
    TIBDatabase& operator=(const TIBDatabase&) = delete;

    QString DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& name);  // closes an open connection first

    // Connection parameters by their Firebird names: user_name, lc_ctype.
    void SetParam(const QString& name, const QString& value);
    QString Param(const QString& name) const;
    // Where the password is read each time the connection is made; its bytes live only for
    // the attach call and never enter an error text.
    void SetPassword(TLeSenha Le) { FPassword = std::move(Le); }
    const TLeSenha& Password() const { return FPassword; }

    void Open();   // raises EDatabaseError with the server's text
    void Close();  // rolls back an open transaction, then detaches
    bool Connected() const;

    // Connected, and a database-information request answers. When the request fails the
    // connection is force-closed and the answer is false.
    bool TestConnected();

    // Whether the engine reports the database read-only (gfix -mode read_only): nothing
    // can be written to it. False when not connected; a failed request raises.
    bool ReadOnly();
    // From another thread than the one using the connection: the call it is in, or else
    // its next one, fails with the server's "operation was cancelled". Nothing while closed.
    void CancelOperation() noexcept;
    // A cancel that found no call to stop waits for the next call: this drops it.
    void DropCancel() noexcept;

    TIBTransaction& DefaultTransaction() { return *FTransaction; }
    const TIBTransaction& DefaultTransaction() const { return *FTransaction; }
    int SQLDialect() const { return FDialect; }
    TCharset Charset() const { return FCharset; }
    const TServerVersion& ServerVersion() const { return FServerVersion; }

private:
    friend TDatabaseQueryGate;
    friend TDatabaseTransactionGate;

    // The attachment, its prepared statements and the queries bound to it.
    struct TImpl;

    Firebird::IAttachment* Handle() const;
    TStatementCache& Statements();
    void RegisterQuery(TIBQuery* q);
    void UnregisterQuery(TIBQuery* q);
    void CloseQueries();      // before a transaction ends: no cursor may outlive it
    void UnprepareQueries();  // the connection is closing: every statement goes back
    void ForceClose();
    void Detach();
    void CancelPending() noexcept override;
    void CloseAtExit() noexcept override;

    QString FDatabaseName;
    std::map<QString, QString> FParams;
    TLeSenha FPassword;
    int FDialect = 3;
    TServerVersion FServerVersion;
    TCharset FCharset = TCharset::Win1252;
    // Ends after the transaction: the attachment outlives every handle made on it.
    std::unique_ptr<TImpl> FImpl;
    std::unique_ptr<TIBTransaction> FTransaction;
};
