/*
 * Keeps each run as a row of an SQLite file, with its typed values and its product blocks in
 * tables beside it. Opening a TDiario creates or upgrades those tables when needed. A new run then
 * goes through Insere, which gives the id its products are written under, and through Termina,
 * which may be called again as the run's state moves on. The queries build rows from
 * ColunasExecucao and LeExecucao, which must agree on column positions. FSemEstacao, set on
 * opening, decides whether the workstation column is read and whether new runs are accepted.
 */
#include "journal/Diario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include "controllers/CamposParametros.h"
#include "db/ConnectionString.h"
#include "journal/LinhasDiario.h"
#include "journal/Sqlite.h"
#include "runtime/PathChecks.h"

namespace {

// The journal's layout; user_version tells a journal of this layout from an older or a
// newer one. Version 1 kept no checksum of the product blocks: its blocks stay readable,
// and its runs cannot be undone (see undo/Reversao.h). Version 2 kept no workstation
// of its runs: they read as not recorded.
const int kVersaoEsquema = 3;

// Indexed by the value of TEstadoExecucao, so the order must follow the enum. Desconhecido, the
// last value, has no entry. These texts are what journals hold: changing one makes rows already
// stored read as Desconhecido.
const char* const kEstados[] = {"andamento", "pendente", "confirmada", "desfeita", "simulada", "revertida"};

QString CodigoEstado(TEstadoExecucao estado)
{
    // Desconhecido has the value 6, one past the six entries of kEstados, so it must be stopped
    // before the lookup.
    if (estado == TEstadoExecucao::Desconhecido)
        throw EDiario(QStringLiteral("Um estado desconhecido não pode ser gravado no diário de correções."));
    return QLatin1String(kEstados[static_cast<int>(estado)]);
}

// The synced commit: in write-ahead mode, syncing the log also makes every commit
// before it in the log durable.
class TSincronizado {
public:
    // SQLite refuses to change this setting inside a transaction, so the object must be built
    // before one begins and destroyed after it ends.
    explicit TSincronizado(TBancoSqlite& banco) : FBanco(banco) { FBanco.Executa("PRAGMA synchronous = FULL"); }
    ~TSincronizado()
    {
        // A destructor that lets an exception out ends the program, so a failure here is
        // swallowed.
        try {
            FBanco.Executa("PRAGMA synchronous = NORMAL");
        } catch (const std::exception&) {
            // Only later commits are synced more than they need.
        }
    }
    TSincronizado(const TSincronizado&) = delete;
    TSincronizado& operator=(const TSincronizado&) = delete;

private:
    TBancoSqlite& FBanco;
};

TEstadoExecucao EstadoDoCodigo(const QString& codigo)
{
    // The position in kEstados is the enum value: "pendente" is found at 1, which is Pendente. A
    // text that matches no entry falls through to Desconhecido.
    for (int i = 0; i < int(std::size(kEstados)); ++i)
        if (codigo == QLatin1String(kEstados[i]))
            return static_cast<TEstadoExecucao>(i);
    return TEstadoExecucao::Desconhecido;
}

QString Instante(const QDateTime& momento)
{
    // The UTC text ends in Z, so LeExecucao reads the same instant back whatever the time zone of
    // the machine.
    return momento.isValid() ? momento.toUTC().toString(Qt::ISODateWithMs) : QString();
}

void LigaTextoOuNulo(TComandoSqlite& comando, int posicao, const QString& texto)
{
    // An empty text and an absent one are stored alike, as NULL.
    if (texto.isEmpty())
        comando.LigaNulo(posicao);
    else
        comando.LigaTexto(posicao, texto);
}

void LigaIdOuNulo(TComandoSqlite& comando, int posicao, int64_t id)
{
    // Zero stands for no number in TExecucao. In the reverte column it would name a run that
    // cannot exist, as the ids SQLite hands out start at 1.
    if (id == 0)
        comando.LigaNulo(posicao);
    else
        comando.LigaInteiro(posicao, id);
}

// A run's columns, and of the undo that took it back its end (its start, when a reader
// settled it and no end was recorded) and the products it kept.
// A journal of the layout before the workstation, which could not gain its column yet,
// reads it as not recorded.
QString ColunasExecucao(bool ComEstacao)
{
    // LeExecucao reads these columns by position, 0 to 22, so a column added or moved here must
    // change there too. The text already holds FROM and the join, and callers append only WHERE or
    // ORDER BY. The left join keeps the runs that no undo took back.
    return QStringLiteral(
               "e.id, e.tipo, e.simulacao, e.estado, e.inicio, e.fim, e.banco, e.conexao, e.servidor, e.usuario, "
               "e.conjunto, e.atualiza_produtos, e.transacao, e.detalhes, e.produtos, e.ignorados, e.copia, "
               "e.mensagem, e.reverte, e.revertida_por, COALESCE(r.fim, r.inicio), r.ignorados, %1 FROM execucao e "
               "LEFT JOIN execucao r ON r.id = e.revertida_por")
        .arg(ComEstacao ? QStringLiteral("e.estacao") : QStringLiteral("NULL"));
}

TExecucao LeExecucao(const TComandoSqlite& c)
{
    TExecucao e;
    e.Id = c.Inteiro(0);
    e.Tipo = c.Texto(1) == QLatin1String("reversao") ? TTipoExecucao::Reversao : TTipoExecucao::Correcao;
    e.Simulacao = c.Inteiro(2) != 0;
    e.Estado = EstadoDoCodigo(c.Texto(3));
    // The stored text is kept only for a state not in kEstados, so that it can still be shown to
    // the user.
    if (e.Estado == TEstadoExecucao::Desconhecido)
        e.EstadoGravado = c.Texto(3);
    e.Inicio = QDateTime::fromString(c.Texto(4), Qt::ISODateWithMs);
    e.Fim = QDateTime::fromString(c.Texto(5), Qt::ISODateWithMs);
    e.Banco = c.Texto(6);
    e.Conexao = c.Texto(7);
    e.Servidor = c.Texto(8);
    e.Usuario = c.Texto(9);
    e.Conjunto = c.Texto(10);
    e.AtualizaProdutos = c.Inteiro(11) != 0;
    e.Transacao = c.Inteiro(12);
    e.Detalhes = int(c.Inteiro(13));
    e.Produtos = int(c.Inteiro(14));
    e.Ignorados = int(c.Inteiro(15));
    e.Copia = c.Texto(16);
    e.Mensagem = c.Texto(17);
    e.Reverte = c.Inteiro(18);
    e.RevertidaPor = c.Inteiro(19);
    e.RevertidaEm = QDateTime::fromString(c.Texto(20), Qt::ISODateWithMs);
    e.MantidosNaReversao = int(c.Inteiro(21));
    e.Estacao = c.Texto(22);
    return e;
}

QString Pragma(TBancoSqlite& banco, const char* pragma)
{
    TComandoSqlite c(banco, QLatin1String(pragma));
    QString valor;
    while (c.Proxima())
        valor = c.Texto(0);
    return valor;
}

bool TemColuna(TBancoSqlite& banco, const QString& tabela, const QString& coluna)
{
    TComandoSqlite c(banco, QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"));
    c.LigaTexto(1, tabela);
    c.LigaTexto(2, coluna);
    bool tem = false;
    while (c.Proxima())
        tem = true;
    return tem;
}

}  // namespace

QString ConexaoDoBanco(const QString& Banco)
{
    if (!ParseConnectionString(Banco).Server.isEmpty())
        return Banco;
    // A relative name is completed from the current folder, so this must be called while that is
    // still the folder the name was given against.
    return QFileInfo(Banco).absoluteFilePath();
}

QString TDiario::ArquivoDoDiario(const QString& Pasta)
{
    return Pasta + QStringLiteral("/diario.sqlite");
}

QString TDiario::DiarioInacessivel(const QString& Pasta)
{
    // Being static, this can be asked before a TDiario is built, whose constructor would create
    // the folder.
    const QString arquivo = ArquivoDoDiario(Pasta);
    const QString motivo = UnreachablePathReason(arquivo);
    return motivo.isEmpty() ? QString()
                            : QStringLiteral("O diário de correções %1 não pode ser lido: %2.")
                                  .arg(QDir::toNativeSeparators(arquivo), motivo);
}

TDiario::TDiario(const QString& Pasta) : FPasta(Pasta), FArquivo(ArquivoDoDiario(Pasta))
{
    // The journal names databases and users: a folder of its own, for its owner only.
    if (!QDir(Pasta).exists()) {
        if (!QDir().mkpath(Pasta))
            throw EDiario(QStringLiteral("A pasta do diário de correções %1 não pôde ser criada.")
                              .arg(QDir::toNativeSeparators(Pasta)));
        // Only a folder made just now gets these permissions; one that was already there keeps its
        // own.
        QFile::setPermissions(Pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    FBanco = std::make_unique<TBancoSqlite>(FArquivo);
    // Another program writing the journal holds it for one batch of rows at most.
    FBanco->EsperaBloqueio(30000);
    // SQLite does not store this setting in the file, so each connection sets it on opening.
    // TSincronizado returns to this same value.
    FBanco->Executa("PRAGMA synchronous = NORMAL");
    // A journal of this layout is only read here, so that a full or read-only one can
    // still be listed.
    if (Pragma(*FBanco, "PRAGMA journal_mode") == QLatin1String("wal")
        && Pragma(*FBanco, "PRAGMA user_version").toLongLong() == kVersaoEsquema)
        return;
    // The layout before the workstation that cannot gain its column now (a full or
    // read-only disk) is read as it is, its runs listed; a new run is refused saying why.
    const bool semEstacao = Pragma(*FBanco, "PRAGMA user_version").toLongLong() == 2;
    try {
        AtualizaLayout();
    } catch (const EDiario& e) {
        // Only a journal at version 2 can go on without the upgrade, as it lacks nothing but the
        // workstation column. For the others the failure goes to the caller.
        if (!semEstacao)
            throw;
        // From here on this text makes the queries read NULL for the workstation and makes Insere
        // refuse new runs.
        FSemEstacao = e.Message();
    }
}

void TDiario::AtualizaLayout()
{
    // Write-ahead: readers do not wait for a run that writes; a run's batches need no
    // sync of their own, only the commit that makes the run "pendente" (see TRegistroExecucao).
    FBanco->Executa("PRAGMA journal_mode = WAL");
    // The transaction begins after the change to write-ahead mode, which SQLite does not allow
    // inside one.
    TTransacaoSqlite transacao(*FBanco);
    // The version is read again because another program may have upgraded the journal since the
    // constructor looked. It is then 3 already, and the tables are left as they are.
    const int64_t atual = Pragma(*FBanco, "PRAGMA user_version").toLongLong();
    if (atual > kVersaoEsquema)
        throw EDiario(QStringLiteral("O diário de correções %1 foi criado por uma versão mais nova da ferramenta.")
                          .arg(QDir::toNativeSeparators(FArquivo)));
    if (atual == 1)
        FBanco->Executa(MigracaoProdutosSemSoma().toUtf8().constData());
    if (atual < kVersaoEsquema) {
        FBanco->Executa("CREATE TABLE IF NOT EXISTS execucao ("
                        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                        " tipo TEXT NOT NULL CHECK (tipo IN ('correcao', 'reversao')),"
                        " simulacao INTEGER NOT NULL,"
                        " estado TEXT NOT NULL,"
                        " inicio TEXT NOT NULL,"
                        " fim TEXT,"
                        " banco TEXT NOT NULL,"
                        " conexao TEXT NOT NULL,"
                        " servidor TEXT,"
                        " usuario TEXT,"
                        " conjunto TEXT,"
                        " atualiza_produtos INTEGER NOT NULL,"
                        " transacao INTEGER,"
                        " detalhes INTEGER NOT NULL DEFAULT 0,"
                        " produtos INTEGER NOT NULL DEFAULT 0,"
                        " ignorados INTEGER NOT NULL DEFAULT 0,"
                        " copia TEXT,"
                        " mensagem TEXT,"
                        " reverte INTEGER REFERENCES execucao (id),"
                        " revertida_por INTEGER REFERENCES execucao (id),"
                        " estacao TEXT)");
        // CREATE TABLE IF NOT EXISTS leaves the table of an older journal untouched, so the column
        // is added here. A table just created has it already, and adding it twice would be an
        // error.
        if (!TemColuna(*FBanco, QStringLiteral("execucao"), QStringLiteral("estacao")))
            FBanco->Executa("ALTER TABLE execucao ADD COLUMN estacao TEXT");
        FBanco->Executa("CREATE TABLE IF NOT EXISTS parametro ("
                        " execucao INTEGER NOT NULL REFERENCES execucao (id),"
                        " chave TEXT NOT NULL,"
                        " valor TEXT NOT NULL,"
                        " PRIMARY KEY (execucao, chave)) WITHOUT ROWID");
        FBanco->Executa(EsquemaProdutos().toUtf8().constData());
        FBanco->Executa(QStringLiteral("PRAGMA user_version = %1").arg(kVersaoEsquema).toUtf8().constData());
    }
    transacao.Confirma();
}

// Defined here because unique_ptr needs the complete TBancoSqlite to delete it, and the header
// only declares that class.
TDiario::~TDiario() = default;

std::vector<TExecucao> TDiario::Execucoes(const QString& Banco)
{
    // Both conditions use ?1, so one bound value serves them: a run is found by the name as given
    // or by the one stored to reach it again. Without a filter there is no placeholder, and
    // nothing may be bound.
    TComandoSqlite c(*FBanco,
                     QStringLiteral("SELECT %1 %2 ORDER BY e.id")
                         .arg(ColunasExecucao(FSemEstacao.isEmpty()),
                              Banco.isEmpty() ? QString() : QStringLiteral("WHERE e.conexao = ?1 OR e.banco = ?1")));
    if (!Banco.isEmpty())
        c.LigaTexto(1, Banco);
    std::vector<TExecucao> execucoes;
    while (c.Proxima())
        execucoes.push_back(LeExecucao(c));
    return execucoes;
}

std::optional<TExecucao> TDiario::Execucao(int64_t Id)
{
    TComandoSqlite c(*FBanco, QStringLiteral("SELECT %1 WHERE e.id = ?").arg(ColunasExecucao(FSemEstacao.isEmpty())));
    c.LigaInteiro(1, Id);
    std::optional<TExecucao> execucao;
    // The id is the primary key, so there is one row at most; with none the result stays empty.
    while (c.Proxima())
        execucao = LeExecucao(c);
    return execucao;
}

TStringList TDiario::Parametros(int64_t Id)
{
    // An undo gives an empty list, since Insere stores typed values only for a correction.
    TComandoSqlite c(*FBanco, QStringLiteral("SELECT chave, valor FROM parametro WHERE execucao = ?"));
    c.LigaInteiro(1, Id);
    TStringList parametros;
    while (c.Proxima())
        parametros.SetValues(c.Texto(0), c.Texto(1));
    return parametros;
}

int TDiario::ProdutosDaExecucao(int64_t Id)
{
    // TOTAL gives 0 where SUM would give NULL, so a run without product blocks counts 0.
    // LigaFaixaProdutos fills the placeholders of the condition from FaixaProdutos, and the two
    // must be used together.
    TComandoSqlite c(*FBanco, QStringLiteral("SELECT TOTAL(quantidade) FROM produtos WHERE ") + FaixaProdutos());
    LigaFaixaProdutos(c, Id);
    int produtos = 0;
    while (c.Proxima())
        produtos = int(c.Inteiro(0));
    return produtos;
}

int64_t TDiario::Insere(const TExecucao& Execucao, const TStringList& Parametros)
{
    if (!FSemEstacao.isEmpty())
        throw EDiario(QStringLiteral("O diário de correções %1 não pôde ser atualizado para esta versão, e nada é "
                                     "gravado sem ele: %2")
                          .arg(QDir::toNativeSeparators(FArquivo), FSemEstacao));
    // The run and its typed values go in with one commit, so a failure between them leaves no
    // correction without its values.
    TTransacaoSqlite transacao(*FBanco);
    TComandoSqlite c(*FBanco, QStringLiteral("INSERT INTO execucao (tipo, simulacao, estado, inicio, banco, conexao, "
                                             "servidor, usuario, conjunto, atualiza_produtos, transacao, copia, "
                                             "reverte, estacao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    c.LigaTexto(1, Execucao.Tipo == TTipoExecucao::Reversao ? QStringLiteral("reversao") : QStringLiteral("correcao"));
    c.LigaInteiro(2, Execucao.Simulacao ? 1 : 0);
    // A new run starts as Andamento whatever Execucao.Estado says. Its counts are not taken from
    // Execucao either: the columns start at their default of 0 until Termina fills them.
    c.LigaTexto(3, CodigoEstado(TEstadoExecucao::Andamento));
    c.LigaTexto(4, Instante(Execucao.Inicio));
    c.LigaTexto(5, Execucao.Banco);
    c.LigaTexto(6, Execucao.Conexao);
    LigaTextoOuNulo(c, 7, Execucao.Servidor);
    LigaTextoOuNulo(c, 8, Execucao.Usuario);
    LigaTextoOuNulo(c, 9, Execucao.Conjunto);
    c.LigaInteiro(10, Execucao.AtualizaProdutos ? 1 : 0);
    LigaIdOuNulo(c, 11, Execucao.Transacao);
    LigaTextoOuNulo(c, 12, Execucao.Copia);
    LigaIdOuNulo(c, 13, Execucao.Reverte);
    LigaTextoOuNulo(c, 14, QSysInfo::machineHostName());
    c.Executa();
    const int64_t id = FBanco->UltimoId();
    // A correction keeps the twenty values as typed, the empty ones too.
    if (Execucao.Tipo == TTipoExecucao::Correcao) {
        TComandoSqlite parametro(*FBanco,
                                 QStringLiteral("INSERT INTO parametro (execucao, chave, valor) VALUES (?, ?, ?)"));
        for (const TCampoParametro& campo : CamposParametros()) {
            const QString chave = QLatin1String(campo.Chave);
            parametro.LigaInteiro(1, id);
            parametro.LigaTexto(2, chave);
            parametro.LigaTexto(3, Parametros.Values(chave));
            parametro.Executa();
        }
    }
    transacao.Confirma();
    return id;
}

void TDiario::Termina(const TExecucao& Execucao, TGravadorProdutos* Gravador)
{
    // Waiting comes first, so that the blocks still with the writer's thread are finished before
    // the steps below delete the run's blocks or add the last one.
    if (Gravador)
        Gravador->Aguarda();
    // Declared before the transaction so that it is destroyed after it: the setting is FULL before
    // the transaction begins and returns to NORMAL only once that has ended.
    std::optional<TSincronizado> sincronizado;
    if (Execucao.Estado == TEstadoExecucao::Pendente)
        sincronizado.emplace(*FBanco);
    TTransacaoSqlite transacao(*FBanco);
    // The blocks are deleted even when no writer is given, and the block a writer had begun is
    // then not written.
    if (Execucao.Estado == TEstadoExecucao::Desfeita)
        ApagaBlocos(*FBanco, Execucao.Id);
    else if (Gravador)
        Gravador->Descarrega();
    TComandoSqlite c(*FBanco, QStringLiteral("UPDATE execucao SET estado = ?, fim = ?, detalhes = ?, produtos = ?, "
                                             "ignorados = ?, mensagem = ? WHERE id = ?"));
    c.LigaTexto(1, CodigoEstado(Execucao.Estado));
    // Without an end time the column is set to NULL; for an undo, the query in ColunasExecucao
    // then falls back to its start.
    if (Execucao.Fim.isValid())
        c.LigaTexto(2, Instante(Execucao.Fim));
    else
        c.LigaNulo(2);
    c.LigaInteiro(3, Execucao.Detalhes);
    c.LigaInteiro(4, Execucao.Produtos);
    c.LigaInteiro(5, Execucao.Ignorados);
    LigaTextoOuNulo(c, 6, Execucao.Mensagem);
    c.LigaInteiro(7, Execucao.Id);
    c.Executa();
    // A simulated undo, or one still Pendente, leaves the original run as it was. If undo 8 takes
    // back run 5, run 5 becomes "revertida" with revertida_por 8 only when 8 is stored as
    // Confirmada.
    if (Execucao.Tipo == TTipoExecucao::Reversao && !Execucao.Simulacao
        && Execucao.Estado == TEstadoExecucao::Confirmada)
        MarcaRevertida(Execucao.Reverte, Execucao.Id);
    transacao.Confirma();
}

void TDiario::MarcaRevertida(int64_t Id, int64_t Reversao)
{
    // No transaction is opened here: the update belongs to the one Termina holds, which keeps both
    // rows in step.
    TComandoSqlite c(*FBanco, QStringLiteral("UPDATE execucao SET estado = ?, revertida_por = ? WHERE id = ?"));
    c.LigaTexto(1, CodigoEstado(TEstadoExecucao::Revertida));
    c.LigaInteiro(2, Reversao);
    c.LigaInteiro(3, Id);
    c.Executa();
}

TGravadorProdutos TDiario::GravadorProdutos(int64_t Id, bool EmSegundoPlano)
{
    // The writer, like the readers below, is given this object's connection, so it must be used
    // only while the TDiario exists.
    return TGravadorProdutos(*FBanco, Id, EmSegundoPlano);
}

TLeitorProdutos TDiario::LeitorProdutos(int64_t Id, bool DoUltimo)
{
    return TLeitorProdutos(*FBanco, Id, DoUltimo);
}

TLeitorBlocos TDiario::LeitorBlocos(int64_t Id)
{
    return TLeitorBlocos(*FBanco, Id, false);
}
