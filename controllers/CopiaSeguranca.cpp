#include "controllers/CopiaSeguranca.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "db/BackupService.h"
#include "db/ConnectionString.h"
#include "db/FailureMessages.h"
#include "runtime/Cancelamento.h"
#include "runtime/ConnectionSettings.h"
#include "runtime/Errors.h"
#include "runtime/OwnerOnlyFile.h"
#include "runtime/Ui.h"

namespace {

// The embedded engine writes the backup as this process, into a file it creates open to
// all under the usual umask; it opens a file that exists as it is, without truncating it
// or changing its mode. So the file is made here first, empty and for its owner only, and
// removed again when the backup fails before the engine wrote into it (the engine removes
// what it wrote itself). Through a server the file is the server's, made by it.
class TArquivoNovo {
public:
    TArquivoNovo(const QString& banco, const QString& arquivo)
        : FArquivo(ParseConnectionString(banco).Server.isEmpty() ? arquivo : QString())
    {
        QString erro;
        if (!FArquivo.isEmpty() && !CreateOwnerOnlyFile(FArquivo, QByteArray(), &erro))
            throw Exception(QStringLiteral("o arquivo não pôde ser criado: %1").arg(erro));
    }
    ~TArquivoNovo()
    {
        const QFileInfo arquivo(FArquivo);
        if (!FArquivo.isEmpty() && !FMantido && !arquivo.isSymLink() && arquivo.isFile() && arquivo.size() == 0)
            QFile::remove(FArquivo);
    }
    TArquivoNovo(const TArquivoNovo&) = delete;
    TArquivoNovo& operator=(const TArquivoNovo&) = delete;
    void Mantem() { FMantido = true; }
    // The backup was stopped: what it wrote is no backup.
    void Descarta()
    {
        const QFileInfo arquivo(FArquivo);
        if (!FArquivo.isEmpty() && !arquivo.isSymLink() && arquivo.isFile())
            QFile::remove(FArquivo);
    }

private:
    QString FArquivo;
    bool FMantido = false;
};

} // namespace

QString FArquivoDaCopia(const QString& Banco, const QString& Arquivo)
{
    if (!ParseConnectionString(Banco).Server.isEmpty())
        return Arquivo;
    return QFileInfo(Arquivo).absoluteFilePath();
}

QString FCopiaRecusada(const QString& Banco, const QString& Arquivo)
{
    // A link, even one that points nowhere yet, is refused like a file: the engine would
    // follow it and write the store's data wherever it points.
    const QFileInfo arquivo(Arquivo);
    if (!ParseConnectionString(Banco).Server.isEmpty() || !(arquivo.exists() || arquivo.isSymLink()))
        return QString();
    return QStringLiteral("A cópia de segurança %1 já existe e não será substituída: escolha outro nome.")
        .arg(FArquivoDaCopia(Banco, Arquivo));
}

QString FCopiaAoLado(const QString& Banco, const QDateTime& Momento)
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
    QString arquivo = base + QStringLiteral(".fbk");
    for (int n = 2; FCopiaRecusada(Banco, arquivo).size() > 0; ++n)
        arquivo = base + QStringLiteral("-%1.fbk").arg(n);
    return arquivo;
}

bool FFazCopiaSeguranca(const QString& Banco, const QString& Arquivo, const TConnectionSettings& Configuracao,
                        ILabel& lblInfo, bool Avisa, const TCancelamento* Cancelamento)
{
    const QString copia = FArquivoDaCopia(Banco, Arquivo);
    const QString titulo = QStringLiteral("Cópia de segurança de %1 em %2").arg(Banco, copia);
    lblInfo.SetCaption(titulo);
    try {
        TArquivoNovo arquivo(Banco, copia);
        try {
            BackupDatabase(
                {Banco, copia, Configuracao.UserName, Configuracao.Password},
                [&](const QString& linha) {
                    QString texto = linha.trimmed();
                    if (texto.startsWith(QLatin1String("gbak:")))
                        texto = texto.mid(5).trimmed();
                    lblInfo.SetCaption(titulo + QStringLiteral(": ") + texto);
                    MessagePump().ProcessMessages();
                },
                Cancelamento);
        } catch (const ECancelamento&) {
            arquivo.Descarta();
            throw;
        }
        arquivo.Mantem();
    } catch (const ECancelamento&) {
        lblInfo.SetCaption(QString());
        throw;
    } catch (const std::exception& e) {
        lblInfo.SetCaption(QString());
        const TFailureMessage falha = ExplainFailure(e, {TFailureStep::Backup, Banco, Configuracao.UserName});
        ShowMessage(TMsgKind::Error,
                    QStringLiteral("A cópia de segurança %1 falhou; nada foi gravado no banco: %2").arg(copia, falha.Text),
                    falha.Details);
        return false;
    }
    lblInfo.SetCaption(QString());
    if (Avisa)
        ShowMessage(TMsgKind::Information, QStringLiteral("Cópia de segurança concluída: %1").arg(copia));
    return true;
}
