#pragma once

#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <ostream>
#include <vector>

#include "db/IBDatabase.h"
#include "runtime/Ui.h"
#include "support/SchemaShape.h"
#include "support/ServerAccount.h"

// A fresh database made from tests/sql/schema.sql, in a folder of its own that is removed
// with it, in the schema's written shape or another. Each shape is built once per build
// folder and copied for each test.
class TTestDatabase {
public:
    enum class Access { Embedded, Server };
    // Through a server, serverHost names it: "localhost", or "localhost/PORT" for another port.
    explicit TTestDatabase(Access access = Access::Embedded, int dialect = 1, const QString& serverHost = ServerHost());
    TTestDatabase(Access access, const TSchemaShape& shape, const QString& serverHost = ServerHost());
    ~TTestDatabase();

    // The connection string for another connection to the same file.
    QString ConnectionString() const { return FConnectionString; }
    QString FilePath() const { return FFilePath; }
    TIBDatabase& Db() { return *FDb; }
    // A second, independent connection (e.g. to see what another program sees).
    std::unique_ptr<TIBDatabase> Connect() const;
    // Runs one statement and commits it, on a connection of its own.
    void Exec(const QString& sql) const;
    // The first column of the first row of a select, as text, through a new connection.
    QString Scalar(const QString& sql) const;
    // Products by code, each with the same seven tax columns (CODTRIBUT00 '000', SUBSTRIB
    // 'N', then 1 to 5); those in `complete` already have their detail row (CODCSOSN 'OLD').
    void SeedProducts(const QStringList& codes, const QStringList& complete = {}) const;
    // The columns of the first row of a select as texts joined by "|" ("none" without a row).
    QString Row(const QString& sql) const;

    // True when a local server answers on localhost at its series' port (test.sh starts one).
    static bool ServerAvailable();

private:
    QTemporaryDir FDir;
    QString FFilePath;
    QString FConnectionString;
    Access FAccess;
    std::unique_ptr<TIBDatabase> FDb;
};

// Records every message box instead of showing it; installed for its lifetime. A question
// is answered from Answers, in order (no answer left: the second button).
class TMessageRecorder : public IMessageBox {
public:
    struct TEntry {
        TMsgKind Kind;
        QString Text;
        QString Details;
    };
    void Show(TMsgKind kind, const QString& text) override { Entries.push_back({kind, text, QString()}); }
    void ShowDetailed(TMsgKind kind, const QString& text, const QString& details) override
    {
        Entries.push_back({kind, text, details});
    }
    bool Ask(TMsgKind kind, const QString& text, const QString&, const QString&) override
    {
        Entries.push_back({kind, text, QString()});
        if (Answers.empty())
            return false;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    // The question boxes, answered from RespostasPerguntas, and when none is left by
    // ConfirmaPerguntas.
    bool Pergunta(const TPergunta& pergunta) override
    {
        Perguntas.push_back(pergunta);
        if (RespostasPerguntas.empty())
            return ConfirmaPerguntas;
        const bool resposta = RespostasPerguntas.front();
        RespostasPerguntas.pop_front();
        return resposta;
    }
    std::vector<TEntry> Entries;
    std::deque<bool> Answers;
    std::vector<TPergunta> Perguntas;
    std::deque<bool> RespostasPerguntas;
    bool ConfirmaPerguntas = false;

private:
    const TUiInstallation FInstallation{*this};
};

// A gauge and a label that remember every value they were given.
class TRecordingGauge : public IGauge {
public:
    int Position() const override { return FPosition; }
    void SetPosition(int v) override
    {
        FPosition = v;
        Positions.push_back(v);
    }
    int Max() const override { return FMax; }
    void SetMax(int v) override
    {
        FMax = v;
        Maxima.push_back(v);
    }
    std::vector<int> Positions;
    std::vector<int> Maxima;

private:
    int FPosition = 0;
    int FMax = 0;
};

class TRecordingLabel : public ILabel {
public:
    QString Caption() const override { return FCaption; }
    void SetCaption(const QString& t) override
    {
        FCaption = t;
        Captions.push_back(t);
    }
    std::vector<QString> Captions;

private:
    QString FCaption;
};

// Skips the rest of the test when it reaches its database through the local server
// (access is TTestDatabase::Access::Server) and this run has none; test.sh starts one.
#define NEEDS_LOCAL_SERVER(access)                                                                                     \
    switch (0)                                                                                                         \
    case 0:                                                                                                            \
    default:                                                                                                           \
        if ((access) != TTestDatabase::Access::Server || TTestDatabase::ServerAvailable()) {                           \
        } else                                                                                                         \
            GTEST_SKIP() << "no local server in this run"

// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline std::ostream& operator<<(std::ostream& os, const QString& s)
{
    return os << s.toStdString();
}
