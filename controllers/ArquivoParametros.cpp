/*
 * Reads, checks and writes parameter files of KEY=VALUE lines. LeArquivoParametros takes the
 * bounded bytes from ConteudoArquivoParametros, splits them into lines and hands each non-empty
 * one to GuardaParametro, which checks it against the field table and stores it in the hash. Any
 * refusal leaves as an exception, so a partly filled hash is never returned.
 * TextoArquivoParametros goes the other way, from a parameter list to text.
 */
#include "controllers/ArquivoParametros.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "controllers/CamposParametros.h"
#include "runtime/StringList.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

EArquivoParametros NaoLido(const QString& caminho, const QString& motivo)
{
    return EArquivoParametros(
        QStringLiteral("Não foi possível ler o arquivo de parâmetros %1: %2.").arg(caminho, motivo));
}

EArquivoParametros NaoComum(const QString& caminho)
{
    return NaoLido(caminho, QStringLiteral("não é um arquivo comum (é uma pasta, um dispositivo ou um pipe)"));
}

// Opens the file without waiting: opening a FIFO waits for a writer, for as long as none
// comes, where no request to end the program reaches.
void Abre(QFile& arquivo, const QString& caminho)
{
#ifdef Q_OS_UNIX
    // O_NONBLOCK makes opening a FIFO for reading return at once; the type check below then
    // refuses it.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw NaoLido(caminho, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat estado = {};
    // The open descriptor is examined, not the path, so the file checked is the file read even if
    // the name is replaced meanwhile.
    if (::fstat(fd, &estado) != 0 || !S_ISREG(estado.st_mode)) {
        ::close(fd);
        throw NaoComum(caminho);
    }
    // AutoCloseHandle gives the descriptor to the QFile only once this open succeeds; until then
    // each failing path closes it itself.
    if (!arquivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw NaoLido(caminho, arquivo.errorString());
    }
#else
    // A missing path passes this test, so that open() below reports it with the system's own
    // reason.
    if (QFileInfo::exists(caminho) && !QFileInfo(caminho).isFile())
        throw NaoComum(caminho);
    arquivo.setFileName(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw NaoLido(caminho, arquivo.errorString());
#endif
}

}  // namespace

QByteArray ConteudoArquivoParametros(const QString& Caminho)
{
    QFile arquivo;
    Abre(arquivo, Caminho);
    // One byte past the bound tells a file that is too big, however big it is.
    QByteArray conteudo;
    while (conteudo.size() <= kTamanhoMaximoParametros) {
        // A read may return less than asked, so the loop goes on until an empty one. A file of
        // exactly 65536 bytes is followed by a request for 1 more, gets nothing and is accepted;
        // with 65537 the loop ends and the size test refuses it.
        const QByteArray parte = arquivo.read(kTamanhoMaximoParametros + 1 - conteudo.size());
        if (arquivo.error() != QFileDevice::NoError)
            throw NaoLido(Caminho, arquivo.errorString());
        if (parte.isEmpty())
            break;
        conteudo += parte;
    }
    if (conteudo.size() > kTamanhoMaximoParametros)
        throw EArquivoParametros(
            QStringLiteral("O arquivo de parâmetros %1 tem mais de %2 KiB: um arquivo de parâmetros tem só "
                           "linhas CHAVE=VALOR.")
                .arg(Caminho)
                .arg(kTamanhoMaximoParametros / 1024));
    return conteudo;
}

void GuardaParametro(QHash<QString, QString>& Valores, const QString& Linha, const QString& Origem)
{
    // The first "=" splits the pair: "ALIQPIS=1,65" gives 7, so the key is the 7 characters before
    // it and the value starts at 8. A line starting with "=" has an empty key, refused as unknown.
    const int igual = Linha.indexOf(QLatin1Char('='));
    if (igual < 0)
        throw EArquivoParametros(QStringLiteral("%1: esperado CHAVE=VALOR.").arg(Origem));
    QString chave;
    QString valor;
    try {
        const TCampoParametro& campo = CampoParametro(Linha.left(igual));
        chave = QLatin1String(campo.Chave);
        valor = ValorCampo(campo, Linha.mid(igual + 1));
    } catch (const EParametroInvalido& e) {
        throw EParametroInvalido(Origem + QStringLiteral(": ") + e.Message());
    }
    // Which of two values the user meant is not for the program to guess.
    const auto anterior = Valores.constFind(chave);
    // Both sides are already normalized, so "substrib=s" after "SUBSTRIB=S" is the same pair again
    // and passes.
    if (anterior != Valores.cend() && *anterior != valor)
        throw EArquivoParametros(
            QStringLiteral("%1: a chave %2 já foi dada com outro valor (\"%3\"); dê cada chave uma vez.")
                .arg(Origem, chave, *anterior));
    Valores.insert(chave, valor);
}

QHash<QString, QString> LeArquivoParametros(const QString& Caminho)
{
    // fromUtf8 also drops the byte-order mark that Windows editors put in front.
    const QStringList linhas = QString::fromUtf8(ConteudoArquivoParametros(Caminho)).split(QLatin1Char('\n'));
    QHash<QString, QString> valores;
    for (int i = 0; i < linhas.size(); ++i) {
        QString linha = linhas[i];
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        // Empty lines are skipped but still counted, so the number in a message matches the one an
        // editor shows. A line of blanks is not empty and is refused for lacking "=".
        if (!linha.isEmpty())
            GuardaParametro(valores, linha, QStringLiteral("%1, linha %2").arg(Caminho).arg(i + 1));
    }
    if (valores.isEmpty())
        throw EArquivoParametros(
            QStringLiteral("O arquivo de parâmetros %1 não tem nenhuma linha CHAVE=VALOR.").arg(Caminho));
    return valores;
}

QByteArray TextoArquivoParametros(const TStringList& Parametros)
{
    QByteArray texto;
    for (const TCampoParametro& campo : CamposParametros()) {
        const QString chave = QLatin1String(campo.Chave);
        // The keys come from the field table, so the order and spelling do not depend on how the
        // list was filled.
        texto += (chave + QLatin1Char('=') + Parametros.Values(chave) + QLatin1Char('\n')).toUtf8();
    }
    return texto;
}
