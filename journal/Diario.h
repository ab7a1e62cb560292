#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/StringList.h"

class TBancoSqlite;
class TGravadorProdutos;
class TLeitorBlocos;
class TLeitorProdutos;

// What the journal keeps to reach a database again: a local file by its absolute path,
// a server's database as given.
QString ConexaoDoBanco(const QString& Banco);

// Where a journalled run stands. A run is written "andamento" when it starts and
// "pendente", synced to disk, just before its commit; the journal's readers settle one
// left there by a program that died (see ResolucaoPendentes.h).
// Desconhecido is never written: it stands for a stored state this tool does not know.
enum class TEstadoExecucao { Andamento, Pendente, Confirmada, Desfeita, Simulada, Revertida, Desconhecido };

// A correction, or the undo of one.
enum class TTipoExecucao { Correcao, Reversao };

// One journalled run.
struct TExecucao {
    int64_t Id = 0;
    TTipoExecucao Tipo = TTipoExecucao::Correcao;
    bool Simulacao = false;
    TEstadoExecucao Estado = TEstadoExecucao::Andamento;
    QString EstadoGravado;  // the state as stored, when it is Desconhecido
    QDateTime Inicio;       // UTC
    QDateTime Fim;          // UTC; invalid while the run has not ended
    QString Banco;          // the database as given
    QString Conexao;        // what to open to reach it again (a local file by its absolute path)
    QString Servidor;       // the server's host ("host" or "host/port"); empty for the embedded engine
    QString Usuario;        // never the password
    QString Estacao;        // the workstation's host name, where the run was made; empty in older journals
    QString Conjunto;       // the connection's character set
    bool AtualizaProdutos = false;
    int64_t Transacao = 0;       // the server's number of the run's transaction
    int Detalhes = 0;            // PRODUTODETALHE rows inserted (an undo: removed)
    int Produtos = 0;            // PRODUTO rows updated (an undo: written back)
    int Ignorados = 0;           // an undo: products left alone because they changed since
    QString Copia;               // the backup taken before the run, if any
    QString Mensagem;            // what the user read at the end
    int64_t Reverte = 0;         // an undo: the run it takes back
    int64_t RevertidaPor = 0;    // a correction: the undo that took it back
    QDateTime RevertidaEm;       // a correction: when that undo ended (UTC)
    int MantidosNaReversao = 0;  // a correction: the products that undo left alone
};

// The journal: an SQLite database in its folder, created with its tables on first use.
// Each object is one connection; several programs may use the journal at once.
class TDiario {
public:
    explicit TDiario(const QString& Pasta);
    // The journal's file in its folder.
    static QString ArquivoDoDiario(const QString& Pasta);
    // Why the journal in Pasta cannot be reached (a folder on the way closed, or a name on
    // the way that is no folder), said whole; empty when it is there or not made yet.
    static QString DiarioInacessivel(const QString& Pasta);
    ~TDiario();
    TDiario(const TDiario&) = delete;
    TDiario& operator=(const TDiario&) = delete;

    QString Pasta() const { return FPasta; }

    // Every run, oldest first; with Banco, only the runs of that database.
    std::vector<TExecucao> Execucoes(const QString& Banco = QString());
    std::optional<TExecucao> Execucao(int64_t Id);
    // The twenty values typed for a correction.
    TStringList Parametros(int64_t Id);
    // How many products a run changed.
    int ProdutosDaExecucao(int64_t Id);

    // A new run in state Andamento with its typed values, made from this workstation
    // (Estacao is not read: the journal records its own host); its id.
    int64_t Insere(const TExecucao& Execucao, const TStringList& Parametros);
    // The run's state, counts, end time and message, in one commit of the journal: first
    // Gravador, when given, finishes the blocks it handed to its thread and writes the
    // block of products it began, and a run that wrote nothing (Desfeita) loses its
    // products instead; an undo that committed also marks the
    // run it took back, so that the commit holds both or neither. A run made Pendente is
    // synced to disk before this returns.
    void Termina(const TExecucao& Execucao, TGravadorProdutos* Gravador = nullptr);

    // A run's products (see journal/LinhasDiario.h): written as they come, read back in
    // walk order or from the last one, and their blocks as stored, in walk order.
    TGravadorProdutos GravadorProdutos(int64_t Id, bool EmSegundoPlano);
    TLeitorProdutos LeitorProdutos(int64_t Id, bool DoUltimo);
    TLeitorBlocos LeitorBlocos(int64_t Id);

private:
    void AtualizaLayout();
    void MarcaRevertida(int64_t Id, int64_t Reversao);

    QString FPasta;
    QString FArquivo;
    std::unique_ptr<TBancoSqlite> FBanco;
    // Why the journal keeps the layout before the workstation; empty: it is up to date.
    QString FSemEstacao;
};
