/*
 * Reads from the settings file whether the journal is kept and in which folder, falling back to a
 * folder in the user's data location.
 */
#include "journal/ConfiguracaoDiario.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "runtime/IniFile.h"

QString PastaPadraoDiario()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/corrige-detalhes");
}

TConfiguracaoDiario LeConfiguracaoDiario(const QString& ArquivoConfiguracoes, QStringList& Avisos)
{
    const QHash<QString, QString> ini = ReadIniFile(ArquivoConfiguracoes);
    TConfiguracaoDiario configuracao;
    // The lookup keys are in lower case and QHash compares exactly, so a key added here must be
    // written the same way.
    const QString ativo = ini.value(QStringLiteral("diario/diario"));
    if (ativo == QLatin1String("0"))
        configuracao.Ativo = false;
    else if (!ativo.isEmpty() && ativo != QLatin1String("1"))
        Avisos << QStringLiteral("Diario=%1 no arquivo de configurações %2 não é 0 nem 1. O diário será mantido.")
                      .arg(ativo, QDir::toNativeSeparators(ArquivoConfiguracoes));
    const QString pasta = ini.value(QStringLiteral("diario/journaldir"));
    // An absolute JournalDir passes through unchanged, because QDir joins its own path only to a
    // relative name.
    configuracao.Pasta = pasta.isEmpty()
                             ? PastaPadraoDiario()
                             : QFileInfo(QFileInfo(ArquivoConfiguracoes).absoluteDir(), pasta).absoluteFilePath();
    return configuracao;
}
