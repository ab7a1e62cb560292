/*
 * Writes messages to the console with control characters made visible. EscreveFalha goes through
 * Escreve, which has LinhasVisiveis split the text and TextoVisivel spell out each line.
 */
#include "cli/Console.h"

#include <QStringList>

#include "db/FailureMessages.h"

QString TextoVisivel(const QString& Texto)
{
    QString visivel;
    visivel.reserve(Texto.size());
    for (const QChar c : Texto) {
        // Two digits at least: a tab becomes \x09.
        if (c.category() == QChar::Other_Control)
            visivel += QStringLiteral("\\x%1").arg(QString::number(c.unicode(), 16).toUpper(), 2, QLatin1Char('0'));
        else
            visivel += c;
    }
    return visivel;
}

QString LinhasVisiveis(const QString& Texto)
{
    // Split before escaping, or the line breaks would become \x0A; "a\r\nb" gives "a\x0D" and "b".
    QStringList linhas = Texto.split(QLatin1Char('\n'));
    for (QString& linha : linhas)
        linha = TextoVisivel(linha);
    return linhas.join(QLatin1Char('\n'));
}

void Escreve(FILE* Saida, const QString& Texto)
{
    std::fputs((LinhasVisiveis(Texto) + QLatin1Char('\n')).toLocal8Bit().constData(), Saida);
    std::fflush(Saida);
}

void EscreveFalha(const TFailureMessage& Falha)
{
    Escreve(stderr, Falha.Text);
    if (!Falha.Details.isEmpty())
        Escreve(stderr, Falha.Details);
}
