/*
 * Sets the process-wide format settings and Qt's translations at startup, and gathers the
 * connection and journal settings.
 */
#include "journal/Arranque.h"

#include <QLocale>
#include <QProcessEnvironment>

#include "runtime/FormatSettings.h"

TArranque::TArranque() : FTraducoes(StartupLanguage(QLocale::system()))
{
    FormatSettings() = StartupFormatSettings(FormatSettingsFromLocale());
}

TConfiguracoes FLeConfiguracoes()
{
    const TSettingsLoad conexao = LoadConnectionSettings(SettingsFilePath(), QProcessEnvironment::systemEnvironment());
    TConfiguracoes configuracoes;
    configuracoes.Conexao = conexao.Settings;
    // This assignment must precede the journal's reading, which receives the same list and would
    // otherwise lose its warnings.
    configuracoes.Avisos = conexao.Warnings;
    configuracoes.Diario = FLeConfiguracaoDiario(SettingsFilePath(), configuracoes.Avisos);
    return configuracoes;
}
