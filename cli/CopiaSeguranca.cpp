#include "cli/CopiaSeguranca.h"

#include <QFile>
#include <QFileInfo>

#include "cli/Progresso.h"
#include "db/BackupService.h"
#include "db/ConnectionString.h"
#include "runtime/ConnectionSettings.h"
#include "runtime/Errors.h"
#include "runtime/OwnerOnlyFile.h"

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

bool FFazCopiaSeguranca(const QString& Banco, const QString& Arquivo, const TConnectionSettings& Configuracao,
                        TProgressoConsole& Progresso)
{
    const QString copia = FArquivoDaCopia(Banco, Arquivo);
    const QString titulo = QStringLiteral("Cópia de segurança de %1 em %2").arg(Banco, copia);
    Progresso.SetMax(0);
    Progresso.SetCaption(titulo);
    try {
        TArquivoNovo arquivo(Banco, copia);
        BackupDatabase({Banco, copia, Configuracao.UserName, Configuracao.Password}, [&](const QString& linha) {
            QString texto = linha.trimmed();
            if (texto.startsWith(QLatin1String("gbak:")))
                texto = texto.mid(5).trimmed();
            Progresso.SetCaption(titulo + QStringLiteral(": ") + texto);
        });
        arquivo.Mantem();
    } catch (const std::exception& e) {
        Progresso.SetCaption(QString());
        Progresso.Show(TMsgKind::Error, QStringLiteral("A cópia de segurança %1 falhou; nada foi gravado no banco: %2")
                                            .arg(copia, ErrorText(e)));
        return false;
    }
    Progresso.SetCaption(QString());
    Progresso.Show(TMsgKind::Information, QStringLiteral("Cópia de segurança concluída: %1").arg(copia));
    return true;
}
