#include "cli/CopiaSeguranca.h"

#include <QFileInfo>

#include "cli/Progresso.h"
#include "db/BackupService.h"
#include "db/ConnectionString.h"
#include "runtime/ConnectionSettings.h"
#include "runtime/Errors.h"

QString FArquivoDaCopia(const QString& Banco, const QString& Arquivo)
{
    if (!ParseConnectionString(Banco).Server.isEmpty())
        return Arquivo;
    return QFileInfo(Arquivo).absoluteFilePath();
}

QString FCopiaRecusada(const QString& Banco, const QString& Arquivo)
{
    if (!ParseConnectionString(Banco).Server.isEmpty() || !QFileInfo::exists(Arquivo))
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
        BackupDatabase({Banco, copia, Configuracao.UserName, Configuracao.Password}, [&](const QString& linha) {
            QString texto = linha.trimmed();
            if (texto.startsWith(QLatin1String("gbak:")))
                texto = texto.mid(5).trimmed();
            Progresso.SetCaption(titulo + QStringLiteral(": ") + texto);
        });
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
