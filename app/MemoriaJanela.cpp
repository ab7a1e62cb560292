/*
 * Keeps the window's values, boxes, folder and recent databases in an INI file, and picks starting
 * folders for dialogs. The object holds only the file's path: getters read the file again on each
 * call and setters write straight to it, so there is nothing to flush. With an empty path, getters
 * return empty results or the given default and setters do nothing. Lookups use a lower-case
 * "section/key" name, while writes pass the section and key in mixed case.
 */
#include "app/MemoriaJanela.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "controllers/CamposParametros.h"
#include "db/DatabaseName.h"
#include "runtime/IniFile.h"

namespace {

// The getters spell these section names again in lower case inside their lookup keys, so a renamed
// section must change in both places.
const QString kValores = QStringLiteral("Valores");
const QString kJanela = QStringLiteral("Janela");
const QString kRecentes = QStringLiteral("Recentes");

// Slots count from 0 in the code and from 1 in the file: index 0 is "Banco1".
QString ChaveBanco(int i)
{
    return QStringLiteral("Banco%1").arg(i + 1);
}

}  // namespace

TStringList TMemoriaJanela::Valores() const
{
    TStringList valores;
    if (!Ativa())
        return valores;
    const QHash<QString, QString> lidos = ReadIniFile(FArquivo);
    for (const TCampoParametro& campo : CamposParametros()) {
        const QString chave = QLatin1String(campo.Chave);
        // The try sits inside the loop so that one bad value loses only its own field. When
        // ValorCampo throws, SetValues is not reached and the key stays out of the list.
        try {
            valores.SetValues(chave, ValorCampo(campo, lidos.value(QStringLiteral("valores/") + chave.toLower())));
        } catch (const EParametroInvalido&) {
            // The field starts empty rather than holding what it could not be typed.
        }
    }
    return valores;
}

void TMemoriaJanela::LembraValor(const QString& Chave, const QString& Valor) const
{
    if (Ativa())
        WriteIniValue(FArquivo, kValores, Chave, Valor);
}

bool TMemoriaJanela::Caixa(const char* Chave, bool Padrao) const
{
    if (!Ativa())
        return Padrao;
    const QString valor = ReadIniFile(FArquivo).value(QStringLiteral("janela/") + QString::fromLatin1(Chave).toLower());
    if (valor.isEmpty())
        return Padrao;
    // Anything but "0" counts as ticked, so a hand-written "sim" does too; a missing or empty
    // entry has already given Padrao.
    return valor != QLatin1String("0");
}

void TMemoriaJanela::LembraCaixa(const char* Chave, bool Marcada) const
{
    if (Ativa())
        WriteIniValue(FArquivo, kJanela, QLatin1String(Chave), Marcada ? QStringLiteral("1") : QStringLiteral("0"));
}

QString TMemoriaJanela::PastaValores() const
{
    return Ativa() ? ReadIniFile(FArquivo).value(QStringLiteral("janela/pastavalores")) : QString();
}

void TMemoriaJanela::LembraPastaValores(const QString& Pasta) const
{
    if (Ativa())
        WriteIniValue(FArquivo, kJanela, QStringLiteral("PastaValores"), Pasta);
}

QStringList TMemoriaJanela::BancosRecentes() const
{
    QStringList bancos;
    if (!Ativa())
        return bancos;
    const QHash<QString, QString> lidos = ReadIniFile(FArquivo);
    for (int i = 0; i < kBancosRecentes; ++i) {
        const QString banco = lidos.value(QStringLiteral("recentes/") + ChaveBanco(i).toLower());
        // Empty slots and repeats are skipped, so the result has no gaps even when the file does.
        if (!banco.isEmpty() && !bancos.contains(banco))
            bancos << banco;
    }
    return bancos;
}

void TMemoriaJanela::LembraBanco(const QString& Banco) const
{
    if (!Ativa())
        return;
    QStringList bancos = BancosRecentes();
    bancos.removeAll(Banco);
    bancos.prepend(Banco);
    // All the slots are rewritten, since one move shifts the others: with A, B, C kept, opening B
    // gives B, A, C. Past the end of the list value(i) is an empty string, which clears that slot;
    // a ninth name is never written and so drops out.
    for (int i = 0; i < kBancosRecentes; ++i)
        WriteIniValue(FArquivo, kRecentes, ChaveBanco(i), bancos.value(i));
}

QString PastaInicialDoDialogo(const QStringList& Recentes, const QString& PastaDoPrograma)
{
    for (const QString& banco : Recentes) {
        if (IsServerDatabaseName(banco))
            continue;
        // Only the folder has to exist: a database since moved or deleted still leads to where it
        // was.
        const QString pasta = QFileInfo(banco).absolutePath();
        if (QFileInfo(pasta).isDir())
            return pasta;
    }
    if (QFileInfo::exists(QDir(PastaDoPrograma).filePath(QStringLiteral("EXEMPLO.FB"))))
        return PastaDoPrograma;
    return QDir::homePath();
}

QString PastaDocumentos()
{
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && QDir(documentos).exists())
        return documentos;
    return QDir::homePath();
}
