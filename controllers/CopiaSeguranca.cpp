#include "controllers/CopiaSeguranca.h"

#include <QFileInfo>
#include <algorithm>

#include "db/BackupService.h"
#include "db/ConnectionString.h"
#include "runtime/ConnectionSettings.h"
#include "runtime/Errors.h"
#include "runtime/Ui.h"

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
                        ILabel& lblInfo, bool Avisa)
{
    const QString copia = FArquivoDaCopia(Banco, Arquivo);
    const QString titulo = QStringLiteral("Cópia de segurança de %1 em %2").arg(Banco, copia);
    lblInfo.SetCaption(titulo);
    try {
        BackupDatabase({Banco, copia, Configuracao.UserName, Configuracao.Password}, [&](const QString& linha) {
            QString texto = linha.trimmed();
            if (texto.startsWith(QLatin1String("gbak:")))
                texto = texto.mid(5).trimmed();
            lblInfo.SetCaption(titulo + QStringLiteral(": ") + texto);
            MessagePump().ProcessMessages();
        });
    } catch (const std::exception& e) {
        lblInfo.SetCaption(QString());
        ShowMessage(TMsgKind::Error, QStringLiteral("A cópia de segurança %1 falhou; nada foi gravado no banco: %2")
                                         .arg(copia, ErrorText(e)));
        return false;
    }
    lblInfo.SetCaption(QString());
    if (Avisa)
        ShowMessage(TMsgKind::Information, QStringLiteral("Cópia de segurança concluída: %1").arg(copia));
    return true;
}
