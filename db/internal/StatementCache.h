#pragma once

#include <QByteArray>
#include <list>
#include <memory>
#include <utility>

#include "db/internal/FbRef.h"

class TIBDatabase;
class TStatementCache;

// A prepared statement lent to one query. Giving it back keeps it prepared for the next
// query that runs the same text, so a statement repeated per row is compiled once.
class TStatementLease {
public:
    TStatementLease(TStatementCache& cache, QByteArray key, TFbRef<Firebird::IStatement> statement, unsigned type);
    ~TStatementLease();
    TStatementLease(const TStatementLease&) = delete;
    TStatementLease& operator=(const TStatementLease&) = delete;

    Firebird::IStatement* Statement() const { return FStatement.get(); }
    unsigned Type() const { return FType; }

private:
    TStatementCache& FCache;
    QByteArray FKey;
    TFbRef<Firebird::IStatement> FStatement;
    unsigned FType;
};

// The connection's prepared statements, by text, while it stays open. Only statements
// that read or write rows are kept; the least recently used go when the cache is full.
class TStatementCache {
public:
    explicit TStatementCache(TIBDatabase& db) : FDatabase(db) {}
    ~TStatementCache();
    TStatementCache(const TStatementCache&) = delete;
    TStatementCache& operator=(const TStatementCache&) = delete;

    // Prepared on the connection's attachment when no idle statement has the text.
    std::unique_ptr<TStatementLease> Lease(Firebird::IAttachment* attachment, const QByteArray& sql,
                                           Firebird::ITransaction* transaction);
    void GiveBack(const QByteArray& key, TFbRef<Firebird::IStatement> statement, unsigned type);
    // Frees every idle statement on the server (before detaching).
    void Clear();
    // The connection is gone: drop the handles without asking the server.
    void Abandon();
    void Reset() { FAbandoned = false; }

    static constexpr size_t Capacity = 64;

private:
    struct TIdle {
        QByteArray Key;
        TFbRef<Firebird::IStatement> Statement;
        unsigned Type;
    };
    TIBDatabase& FDatabase;
    std::list<TIdle> FIdle;  // most recently used first
    bool FAbandoned = false;
};
