#include "journal/Sqlite.h"

#include <sqlite3.h>

#include "runtime/OwnerOnlyFile.h"
#include "runtime/PathChecks.h"

TBancoSqlite::TBancoSqlite(const QString& Arquivo) : FArquivo(Arquivo)
{
    // Never through a link: SQLite would create the journal, or its companions, where the
    // link points, with what the journal holds. The open itself refuses a link put there
    // meanwhile.
    for (const QString& nome : {Arquivo, Arquivo + QStringLiteral("-wal"), Arquivo + QStringLiteral("-shm"),
                                Arquivo + QStringLiteral("-journal")}) {
        const QString motivo = NotAPlainFileReason(nome);
        if (!motivo.isEmpty())
            throw EDiario(
                QStringLiteral("O diário de correções %1 não pôde ser aberto: %2 %3.").arg(Arquivo, nome, motivo));
    }
    // The journal holds a store's products, and SQLite would create it, and its -wal and
    // -shm files after it, open to all under the usual umask: a new one is made first, for
    // its owner only. An existing one is left as it is; whatever else fails, SQLite says.
    CreateOwnerOnlyFile(Arquivo);
    const int resultado = sqlite3_open_v2(Arquivo.toUtf8().constData(), &FBanco,
                                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX
                                              | SQLITE_OPEN_NOFOLLOW,
                                          nullptr);
    if (resultado != SQLITE_OK) {
        // SQLite gives a handle even when it cannot open the file, to carry the error.
        const QString motivo = FBanco ? QString::fromUtf8(sqlite3_errmsg(FBanco))
                                      : QString::fromUtf8(sqlite3_errstr(resultado));
        sqlite3_close(FBanco);
        FBanco = nullptr;
        throw EDiario(QStringLiteral("O diário de correções %1 não pôde ser aberto: %2").arg(Arquivo, motivo));
    }
    sqlite3_extended_result_codes(FBanco, 1);
}

TBancoSqlite::~TBancoSqlite()
{
    sqlite3_close_v2(FBanco);
}

void TBancoSqlite::Executa(const char* Sql)
{
    if (sqlite3_exec(FBanco, Sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Falha(QString::fromUtf8(Sql));
}

int64_t TBancoSqlite::UltimoId() const
{
    return sqlite3_last_insert_rowid(FBanco);
}

void TBancoSqlite::EsperaBloqueio(int Milissegundos)
{
    sqlite3_busy_timeout(FBanco, Milissegundos);
}

void TBancoSqlite::Falha(const QString& Contexto) const
{
    // The SQL is folded to one line and cut to 60 characters. The three texts go into a single arg
    // call so that a %1 inside one of them is not replaced in turn.
    throw EDiario(QStringLiteral("Erro no diário de correções %1 (%2): %3")
                      .arg(FArquivo, Contexto.simplified().left(60), QString::fromUtf8(sqlite3_errmsg(FBanco))));
}

TTransacaoSqlite::TTransacaoSqlite(TBancoSqlite& Banco) : FBanco(Banco)
{
    FBanco.Executa("BEGIN IMMEDIATE");
}

TTransacaoSqlite::~TTransacaoSqlite()
{
    if (!FAberta)
        return;
    try {
        // This can run while another exception unwinds, and one leaving a destructor would end the
        // program.
        FBanco.Executa("ROLLBACK");
    } catch (const std::exception&) {
        // Closing the connection rolls it back all the same.
    }
}

void TTransacaoSqlite::Confirma()
{
    FBanco.Executa("COMMIT");
    // Cleared only after COMMIT succeeds: if it throws, the destructor still rolls back.
    FAberta = false;
}

TComandoSqlite::TComandoSqlite(TBancoSqlite& Banco, const QString& Sql) : FBanco(Banco)
{
    const QByteArray texto = Sql.toUtf8();
    if (sqlite3_prepare_v3(Banco.Handle(), texto.constData(), int(texto.size()), SQLITE_PREPARE_PERSISTENT, &FComando,
                           nullptr)
        != SQLITE_OK)
        Banco.Falha(Sql);
}

TComandoSqlite::~TComandoSqlite()
{
    sqlite3_finalize(FComando);
}

void TComandoSqlite::Verifica(int Resultado) const
{
    if (Resultado != SQLITE_OK)
        FBanco.Falha(QString::fromUtf8(sqlite3_sql(FComando)));
}

void TComandoSqlite::LigaInteiro(int Posicao, int64_t Valor)
{
    Verifica(sqlite3_bind_int64(FComando, Posicao, Valor));
}

void TComandoSqlite::LigaTexto(int Posicao, const QString& Valor)
{
    Verifica(
        sqlite3_bind_text16(FComando, Posicao, Valor.utf16(), int(Valor.size() * sizeof(char16_t)), SQLITE_TRANSIENT));
}

void TComandoSqlite::LigaBytes(int Posicao, const QByteArray& Valor)
{
    if (Valor.isEmpty())
        LigaNulo(Posicao);
    else
        Verifica(sqlite3_bind_blob(FComando, Posicao, Valor.constData(), int(Valor.size()), SQLITE_TRANSIENT));
}

void TComandoSqlite::LigaNulo(int Posicao)
{
    Verifica(sqlite3_bind_null(FComando, Posicao));
}

bool TComandoSqlite::Proxima()
{
    const int resultado = sqlite3_step(FComando);
    if (resultado == SQLITE_ROW)
        return true;
    // Reset comes before the error test so that a failed statement can also be run again; the
    // bound values stay.
    sqlite3_reset(FComando);
    if (resultado != SQLITE_DONE)
        FBanco.Falha(QString::fromUtf8(sqlite3_sql(FComando)));
    return false;
}

void TComandoSqlite::Executa()
{
    while (Proxima()) {
    }
}

int64_t TComandoSqlite::Inteiro(int Coluna) const
{
    return sqlite3_column_int64(FComando, Coluna);
}

QString TComandoSqlite::Texto(int Coluna) const
{
    // The text is fetched before its byte count, because the fetch may convert the value to
    // UTF-16.
    const auto* texto = static_cast<const char16_t*>(sqlite3_column_text16(FComando, Coluna));
    return texto ? QString::fromUtf16(texto, sqlite3_column_bytes16(FComando, Coluna) / int(sizeof(char16_t)))
                 : QString();
}

QByteArray TComandoSqlite::Bytes(int Coluna) const
{
    const void* dados = sqlite3_column_blob(FComando, Coluna);
    return dados ? QByteArray(static_cast<const char*>(dados), sqlite3_column_bytes(FComando, Coluna)) : QByteArray();
}
