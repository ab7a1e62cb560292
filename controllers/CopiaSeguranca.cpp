#include "controllers/CopiaSeguranca.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

#include "controllers/CopiaParcial.h"
#include "db/ApplySettings.h"
#include "db/BackupService.h"
#include "db/ConnectionString.h"
#include "db/FailureMessages.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "runtime/Cancelamento.h"
#include "runtime/ConnectionSettings.h"
#include "runtime/Errors.h"
#include "runtime/Ui.h"

namespace {

QString Megabytes(qint64 bytes)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString((bytes + 512 * 1024) / (1024 * 1024))
           + QStringLiteral(" MB");
}

// What the copy has done so far, for the label and the gauge: a local copy's size against
// the database's, the seconds a server's has taken.
class TAndamentoCopia {
public:
    TAndamentoCopia(const QString& Banco, const QString& Arquivo, const QString& Titulo, ILabel& Label, IGauge* Barra)
        : FLocal(ParseConnectionString(Banco).Server.isEmpty()), FBanco(QFileInfo(Banco).size()), FArquivo(Arquivo),
          FTitulo(Titulo), FLabel(Label), FBarra(Barra)
    {
        FRelogio.start();
        if (FBarra)
            FBarra->SetMax(FLocal ? 1000 : 0);
        Mostra();
    }

    void Mostra()
    {
        if (!FLocal) {
            FLabel.SetCaption(FTitulo + QStringLiteral(": %1 s").arg(FRelogio.elapsed() / 1000));
        } else {
            const qint64 feito = std::min(QFileInfo(FArquivo).size(), FBanco);
            FLabel.SetCaption(FTitulo + QStringLiteral(": %1 de %2").arg(Megabytes(feito), Megabytes(FBanco)));
            if (FBarra && FBanco > 0)
                FBarra->SetPosition(int(feito * 1000 / FBanco));
        }
        MessagePump().ProcessMessages();
    }

private:
    bool FLocal;
    qint64 FBanco;
    QString FArquivo;
    QString FTitulo;
    ILabel& FLabel;
    IGauge* FBarra;
    QElapsedTimer FRelogio;
};

// Firebird's "Database is not in the physical backup mode" (DYN message 218).
constexpr long kForaDoModoDeCopia = 336068826;

// A physical copy killed halfway leaves the database in nbackup's backup mode, its writes
// going to a delta file beside it until the mode is ended: the next copy would fail on it,
// and a copy of the file alone would lack them. A leftover partial copy of this database
// proves that no copy of ours is at work on it any more, so the mode it left is ended here
// (the engine then merges the delta back), as "nbackup -N" would.
void TerminaCopiaFisicaInterrompida(const QString& Banco, const TConnectionSettings& Configuracao)
{
    TIBDatabase banco;
    banco.SetDatabaseName(Banco);
    ApplyConnectionSettings(banco, Configuracao);
    banco.Open();
    TIBQuery fim(&banco);
    fim.SQL().SetText(QStringLiteral("ALTER DATABASE END BACKUP"));
    try {
        fim.ExecSQL();
        banco.DefaultTransaction().Commit();
    } catch (const EDatabaseError& e) {
        if (!e.HasCode(kForaDoModoDeCopia))
            throw;
    }
}

void CopiaPortatil(const TBackupRequest& Pedido, const QString& Titulo, ILabel& lblInfo,
                   const TCancelamento* Cancelamento)
{
    BackupDatabase(
        Pedido,
        [&](const QString& linha) {
            QString texto = linha.trimmed();
            if (texto.startsWith(QLatin1String("gbak:")))
                texto = texto.mid(5).trimmed();
            lblInfo.SetCaption(Titulo + QStringLiteral(": ") + texto);
            MessagePump().ProcessMessages();
        },
        Cancelamento);
}

void CopiaRapida(const TBackupRequest& Pedido, const QString& Banco, const QString& Titulo, ILabel& lblInfo,
                 IGauge* Barra, const TCancelamento* Cancelamento)
{
    TAndamentoCopia andamento(Banco, Pedido.BackupFile, Titulo, lblInfo, Barra);
    const auto mostra = [&] { andamento.Mostra(); };
    CopyDatabasePages(Pedido, mostra, Cancelamento);
}

}  // namespace

TTipoCopia TipoCopiaDoArquivo(const QString& Arquivo)
{
    return Arquivo.endsWith(QLatin1String(".nbk"), Qt::CaseInsensitive) ? TTipoCopia::Rapida : TTipoCopia::Portatil;
}

std::optional<TTipoCopia> TipoCopiaConfigurado(const QString& Valor)
{
    const QString valor = Valor.trimmed();
    if (valor.isEmpty() || valor.compare(QLatin1String("nbackup"), Qt::CaseInsensitive) == 0)
        return TTipoCopia::Rapida;
    if (valor.compare(QLatin1String("gbak"), Qt::CaseInsensitive) == 0)
        return TTipoCopia::Portatil;
    return std::nullopt;
}

QString ArquivoDaCopia(const QString& Banco, const QString& Arquivo)
{
    if (!ParseConnectionString(Banco).Server.isEmpty())
        return Arquivo;
    return QFileInfo(Arquivo).absoluteFilePath();
}

QString CopiaRecusada(const QString& Banco, const QString& Arquivo)
{
    // A link, even one that points nowhere yet, is refused like a file: the engine would
    // follow it and write the store's data wherever it points.
    const QFileInfo arquivo(Arquivo);
    if (!ParseConnectionString(Banco).Server.isEmpty() || !(arquivo.exists() || arquivo.isSymLink()))
        return QString();
    return QStringLiteral("A cópia de segurança %1 já existe e não será substituída: escolha outro nome.")
        .arg(ArquivoDaCopia(Banco, Arquivo));
}

QString CopiaAoLado(const QString& Banco, const QDateTime& Momento, TTipoCopia Tipo)
{
    const TConnectionTarget alvo = ParseConnectionString(Banco);
    // The server's path may be a Windows one.
    const int barra = std::max(alvo.Path.lastIndexOf(QLatin1Char('/')), alvo.Path.lastIndexOf(QLatin1Char('\\')));
    const QString pasta = alvo.Path.left(barra + 1);
    QString nome = alvo.Path.mid(barra + 1);
    const int ponto = nome.lastIndexOf(QLatin1Char('.'));
    if (ponto > 0)
        nome.truncate(ponto);
    const QString base = pasta + nome + QStringLiteral("-antes-") + Momento.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString extensao = Tipo == TTipoCopia::Rapida ? QStringLiteral(".nbk") : QStringLiteral(".fbk");
    QString arquivo = base + extensao;
    for (int n = 2; CopiaRecusada(Banco, arquivo).size() > 0; ++n)
        arquivo = base + QStringLiteral("-%1").arg(n) + extensao;
    return arquivo;
}

bool FazCopiaSeguranca(const QString& Banco, const QString& Arquivo, const TConnectionSettings& Configuracao,
                       ILabel& lblInfo, bool Avisa, IGauge* Barra, const TCancelamento* Cancelamento)
{
    const QString copia = ArquivoDaCopia(Banco, Arquivo);
    const bool local = ParseConnectionString(Banco).Server.isEmpty();
    const QString titulo = QStringLiteral("Cópia de segurança de %1 em %2").arg(Banco, copia);
    lblInfo.SetCaption(titulo);
    try {
        // Through a server the file is the server's: it writes it under its name, and
        // removes it itself when the copy fails.
        std::optional<TCopiaParcial> parcial;
        if (local) {
            const QString banco = QFileInfo(Banco).absoluteFilePath();
            if (TCopiaParcial::LimpaAoLado(copia).contains(banco))
                TerminaCopiaFisicaInterrompida(banco, Configuracao);
            parcial.emplace(copia, banco);
        }
        const TBackupRequest pedido{Banco, parcial ? parcial->Arquivo() : copia, Configuracao.UserName,
                                    Configuracao.Password};
        if (TipoCopiaDoArquivo(copia) == TTipoCopia::Rapida)
            CopiaRapida(pedido, Banco, titulo, lblInfo, Barra, Cancelamento);
        else
            CopiaPortatil(pedido, titulo, lblInfo, Cancelamento);
        if (parcial)
            parcial->Conclui();
    } catch (const ECancelamento&) {
        // The partial copy went with its folder.
        lblInfo.SetCaption(QString());
        throw;
    } catch (const std::exception& e) {
        lblInfo.SetCaption(QString());
        const TFailureMessage falha = ExplainFailure(e, {TFailureStep::Backup, Banco, Configuracao.UserName});
        ShowMessage(
            TMsgKind::Error,
            QStringLiteral("A cópia de segurança %1 falhou; nada foi gravado no banco: %2").arg(copia, falha.Text),
            falha.Details);
        return false;
    }
    lblInfo.SetCaption(QString());
    if (Avisa)
        ShowMessage(TMsgKind::Information, QStringLiteral("Cópia de segurança concluída: %1").arg(copia));
    return true;
}
