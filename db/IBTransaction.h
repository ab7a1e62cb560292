#pragma once

#include <cstdint>
#include <memory>

namespace Firebird {
class ITransaction;
}

class TIBDatabase;
class TTransactionDatabaseGate;
class TTransactionQueryGate;

// The default transaction of one connection, with Firebird's default parameters
// (snapshot, wait, read-write), except that the wait for a row another transaction holds
// may be bounded.
class TIBTransaction {
public:
    explicit TIBTransaction(TIBDatabase& db);
    ~TIBTransaction();
    TIBTransaction(const TIBTransaction&) = delete;
    TIBTransaction& operator=(const TIBTransaction&) = delete;

    bool Active() const;
    void StartTransaction();  // raises when already active or not connected
    void Commit();            // closes open cursors, then commits
    void Rollback();          // closes open cursors, then rolls back
    // Active := false rolls back an open transaction; Active := true starts one.
    void SetActive(bool value);
    // Seconds to wait for a row another transaction holds before the statement fails;
    // 0 waits as long as that transaction lives. Applies from the next start.
    void SetLockTimeout(int seconds) { FLockTimeout = seconds; }
    int LockTimeout() const { return FLockTimeout; }
    // Read-only (for counts that must hold nothing for long); applies from the next start.
    void SetReadOnly(bool value) { FReadOnly = value; }

    // The server's number of the active transaction, which also marks the record versions
    // it writes (RDB$RECORD_VERSION); 0 when inactive.
    int64_t Id() const;

    TIBDatabase& Database() const { return FDatabase; }

private:
    friend TTransactionDatabaseGate;
    friend TTransactionQueryGate;

    // The transaction's handle while active.
    struct TImpl;

    // The handle, started first when inactive.
    Firebird::ITransaction* EnsureHandle();
    // The connection died: drop the handle without talking to the server.
    void Abandon();

    TIBDatabase& FDatabase;
    std::unique_ptr<TImpl> FImpl;
    int FLockTimeout = 0;
    bool FReadOnly = false;
};
