#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "runtime/Errors.h"

struct sqlite3;
struct sqlite3_stmt;

// The journal could not be opened, read or written.
class EDiario : public Exception {
public:
    using Exception::Exception;
};

// An SQLite database file, open for the object's life. Every failure raises EDiario
// with SQLite's own text after what was being done.
class TBancoSqlite {
public:
    explicit TBancoSqlite(const QString& Arquivo);
    ~TBancoSqlite();
    TBancoSqlite(const TBancoSqlite&) = delete;
    TBancoSqlite& operator=(const TBancoSqlite&) = delete;

    // Statements without parameters or rows, such as BEGIN or a PRAGMA.
    void Executa(const char* Sql);
    int64_t UltimoId() const;
    // How long a statement waits for another program that is writing the journal.
    void EsperaBloqueio(int Milissegundos);
    [[noreturn]] void Falha(const QString& Contexto) const;
    sqlite3* Handle() const { return FBanco; }

private:
    sqlite3* FBanco = nullptr;
    QString FArquivo;
};

// An SQLite transaction that takes the journal for writing at once; rolled back unless
// confirmed.
class TTransacaoSqlite {
public:
    explicit TTransacaoSqlite(TBancoSqlite& Banco);
    ~TTransacaoSqlite();
    TTransacaoSqlite(const TTransacaoSqlite&) = delete;
    TTransacaoSqlite& operator=(const TTransacaoSqlite&) = delete;
    void Confirma();

private:
    TBancoSqlite& FBanco;
    bool FAberta = true;
};

// A prepared statement of one connection, stepped row by row and reused with new values.
class TComandoSqlite {
public:
    TComandoSqlite(TBancoSqlite& Banco, const QString& Sql);
    ~TComandoSqlite();
    TComandoSqlite(const TComandoSqlite&) = delete;
    TComandoSqlite& operator=(const TComandoSqlite&) = delete;

    // Parameters by position, from 1.
    void LigaInteiro(int Posicao, int64_t Valor);
    void LigaTexto(int Posicao, const QString& Valor);
    void LigaBytes(int Posicao, const QByteArray& Valor);  // an empty array binds NULL
    void LigaNulo(int Posicao);

    // True while there is a row to read; at the end the statement is ready to run again.
    bool Proxima();
    // Runs a statement that gives no rows, ready to run again.
    void Executa();

    // Columns of the current row, from 0.
    int64_t Inteiro(int Coluna) const;
    QString Texto(int Coluna) const;
    QByteArray Bytes(int Coluna) const;

private:
    void Verifica(int Resultado) const;

    TBancoSqlite& FBanco;
    sqlite3_stmt* FComando = nullptr;
};
