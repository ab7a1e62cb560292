/*
 * Sets up the locale conventions and gathers the start-up settings into one TConfiguracoes.
 * Connection settings come first, then the user override, the password source, the journal and the
 * kind of copy. Problems on the way become entries in Avisos, and the defaults or earlier values
 * stand.
 */
#include "startup/Arranque.h"

#include <QDir>
#include <QLocale>
#include <QProcessEnvironment>

#include "keyring/Keyring.h"
#include "runtime/FormatSettings.h"
#include "runtime/IniFile.h"

TArranque::TArranque() : FTraducoes(StartupLanguage(QLocale::system()))
{
    FormatSettings() = StartupFormatSettings(FormatSettingsFromLocale());
}

TConfiguracoes LeConfiguracoes(const QString& Arquivo, const QString& Usuario)
{
    const QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    const TSettingsLoad conexao = LoadConnectionSettings(Arquivo, ambiente);
    TConfiguracoes configuracoes;
    configuracoes.Conexao = conexao.Settings;
    configuracoes.Avisos = conexao.Warnings;
    // This must precede the keyring lookup, which asks for the password of the user finally
    // chosen.
    if (!Usuario.isEmpty())
        configuracoes.Conexao.UserName = Usuario;
    // An empty ISC_PASSWORD counts as unset. With a non-empty one the keyring is not consulted and
    // Password stays as LoadConnectionSettings left it.
    if (ambiente.value(QStringLiteral("ISC_PASSWORD")).isEmpty()) {
        // This first read only probes the keyring: its outcome picks the branch and its password
        // is not kept. An outcome other than Done or Failed changes nothing and adds no warning.
        const TKeyringAnswer guardada = ReadKeyringPassword(configuracoes.Conexao.UserName);
        // The keyring that answered is asked again at each connection; one that did not is
        // not asked again, the file's password standing instead.
        if (guardada.Outcome == TKeyringOutcome::Done)
            configuracoes.Conexao.Password = [usuario = configuracoes.Conexao.UserName,
                                              doArquivo = configuracoes.Conexao.Password] {
                // doArquivo was captured before Password was overwritten, so it still refers to
                // the earlier source and serves when a later read does not succeed.
                TKeyringAnswer lida = ReadKeyringPassword(usuario);
                return lida.Outcome == TKeyringOutcome::Done ? std::move(lida.Password) : doArquivo();
            };
        else if (guardada.Outcome == TKeyringOutcome::Failed)
            configuracoes.Avisos << QStringLiteral(
                                        "A senha do usuário %1 não pôde ser lida do chaveiro do sistema (%2). "
                                        "Vale a do arquivo de configurações, se houver.")
                                        .arg(configuracoes.Conexao.UserName, guardada.Error);
    }
    configuracoes.Diario = LeConfiguracaoDiario(Arquivo, configuracoes.Avisos);
    const QString tipo = ReadIniFile(Arquivo).value(QStringLiteral("copia/tipocopia"));
    // For an unrecognised value Copia keeps the Rapida given by its initializer, and the warning
    // quotes the text found.
    if (const std::optional<TTipoCopia> lido = TipoCopiaConfigurado(tipo))
        configuracoes.Copia = *lido;
    else
        configuracoes.Avisos << QStringLiteral("TipoCopia=%1 no arquivo de configurações %2 não é \"nbackup\" nem "
                                               "\"gbak\": será usada a cópia rápida (nbackup).")
                                    .arg(tipo, QDir::toNativeSeparators(Arquivo));
    return configuracoes;
}

TConfiguracoes LeConfiguracoes()
{
    return LeConfiguracoes(SettingsFilePath());
}
