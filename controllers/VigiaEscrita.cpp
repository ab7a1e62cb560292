/*
 * Runs a thread that, during a silence in the run, looks up the product the run's connection is
 * writing. The constructor reads what it needs from that connection on the caller's thread, and
 * the watch then works on a connection of its own. The two sides share an atomic time, which
 * Novidade renews, and a stop flag guarded by FMutex. ProdutoAguardado is called on the watch
 * thread, so Destino must allow for that and outlive this object.
 */
#include "controllers/VigiaEscrita.h"

#include <chrono>

#include "controllers/CorrecaoEmBloco.h"
#include "controllers/ProdutosController.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"

namespace {

constexpr int64_t kSilencioMs = 1000;

int64_t Agora()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

QString CodigoDaEscrita(const QString& Valor)
{
    // For "150 000150" the blank is at 3 and the result is "000150"; without a blank it is empty,
    // which Vigia takes as no product.
    const int espaco = Valor.indexOf(QLatin1Char(' '));
    return espaco < 0 ? QString() : Valor.mid(espaco + 1);
}

TVigiaEscrita::TVigiaEscrita(TIBDatabase& Db, IProdutoEmEscrita& Destino)
    : FBanco(Db.DatabaseName()), FUsuario(Db.Param(QStringLiteral("user_name"))),
      FSenha(Db.Password() ? Db.Password()() : TSegredo()), FConjunto(Db.Param(QStringLiteral("lc_ctype"))),
      FDestino(Destino), FUltimaNovidadeMs(Agora())
{
    TIBQuery q(&Db);
    q.SQL().SetText(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    q.Open();
    FConexao = q.Fields(0).AsInteger();
    q.Close();
    // Started last, since Vigia reads the fields set above, FConexao among them, without a lock.
    FThread = std::thread([this] { Vigia(); });
}

TVigiaEscrita::~TVigiaEscrita()
{
    {
        // Set under the mutex, so the watch cannot test the flag, miss the notification and still
        // go to sleep.
        const std::lock_guard<std::mutex> trava(FMutex);
        FParado = true;
    }
    FParar.notify_all();
    FThread.join();
}

void TVigiaEscrita::Novidade() noexcept
{
    FUltimaNovidadeMs = Agora();
}

void TVigiaEscrita::Vigia()
{
    try {
        TIBDatabase db;
        QString ultimo;
        std::unique_lock<std::mutex> trava(FMutex);
        while (!FParar.wait_for(trava, std::chrono::milliseconds(250), [this] { return FParado; })) {
            if (Agora() - FUltimaNovidadeMs < kSilencioMs)
                continue;
            // Released during the database work, so that the destructor can set the flag
            // meanwhile; its join then waits for this round to end.
            trava.unlock();
            // Connected only at the first silence, so a run without one opens no second
            // connection.
            if (!db.Connected()) {
                db.SetDatabaseName(FBanco);
                db.SetParam(QStringLiteral("user_name"), FUsuario);
                // Read here once, for this one connection, and gone with its attach block.
                db.SetPassword([this] { return std::move(FSenha); });
                if (!FConjunto.isEmpty())
                    db.SetParam(QStringLiteral("lc_ctype"), FConjunto);
                db.Open();
            }
            // Each transaction sees the monitoring tables as they were when it began.
            TIBQuery q(&db);
            q.SQL().SetText(QStringLiteral("SELECT V.MON$VARIABLE_VALUE FROM MON$CONTEXT_VARIABLES V "
                                           "JOIN MON$TRANSACTIONS T ON T.MON$TRANSACTION_ID = V.MON$TRANSACTION_ID "
                                           "WHERE T.MON$ATTACHMENT_ID = :CONEXAO AND V.MON$VARIABLE_NAME = :NOME"));
            q.ParamByName(QStringLiteral("CONEXAO")).SetAsInteger(FConexao);
            q.ParamByName(QStringLiteral("NOME")).SetAsString(QLatin1String(TCorrecaoEmBloco::ContextoEscrita));
            q.Open();
            const QString codigo = q.Eof() ? QString() : CodigoDaEscrita(q.Fields(0).AsString());
            q.Close();
            db.DefaultTransaction().Commit();
            // A code equal to the previous reading is not told again; an empty reading in between
            // makes it new once more.
            if (!codigo.isEmpty() && codigo != ultimo)
                FDestino.ProdutoAguardado(codigo);
            ultimo = codigo;
            trava.lock();
        }
    } catch (const std::exception&) {
        // Only a help for the label: without it the wait is still bounded and the run's
        // own error says which product it was.
    }
}
