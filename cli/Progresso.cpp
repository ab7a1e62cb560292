/*
 * Turns position and caption updates into throttled text on standard error. SetMax starts the
 * clock from which Ritmo works out the rate and the time left, so it comes before the updates of a
 * counted walk. SetPosition redraws only a terminal's bar; elsewhere SetCaption alone writes
 * lines. An empty caption closes the work, and Show ends an open bar before its message.
 */
#include "cli/Progresso.h"

#include "cli/Console.h"

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

const qint64 kIntervaloBarraMs = 100;
const qint64 kIntervaloLinhaMs = 5000;

bool EhTerminal(FILE* f)
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(f));
#else
    return isatty(fileno(f));
#endif
}

// Falls back to 80 columns where the width cannot be asked, as when the stream is no terminal, or
// is reported as 0.
int Largura(FILE* f)
{
#ifdef TIOCGWINSZ
    winsize w{};
    if (ioctl(fileno(f), TIOCGWINSZ, &w) == 0 && w.ws_col > 0)
        return w.ws_col;
#else
    Q_UNUSED(f);
#endif
    return 80;
}

// Hours appear only from 3600 seconds on: 75 gives 1:15 and 3725 gives 1:02:05.
QString Duracao(qint64 segundos)
{
    const auto doisDigitos = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (segundos >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(segundos / 3600)
            .arg(doisDigitos(segundos / 60 % 60), doisDigitos(segundos % 60));
    return QStringLiteral("%1:%2").arg(segundos / 60).arg(doisDigitos(segundos % 60));
}

}  // namespace

TProgressoConsole::TProgressoConsole() : FSaida(stderr), FTerminal(EhTerminal(stderr)) {}

void TProgressoConsole::SetMax(int value)
{
    FMaximo = value;
    // The walk sets the maximum once it has counted the products: its work starts now,
    // and its first line is written whatever came before it.
    if (value > 0) {
        FInicio.start();
        // SetCaption reads an empty FTextoEscrito as no line written yet, and so skips the
        // five-second wait.
        FTextoEscrito.clear();
    }
}

void TProgressoConsole::SetPosition(int value)
{
    FPosicao = value;
    if (FTerminal && !FTexto.isEmpty())
        DesenhaBarra(false);
}

void TProgressoConsole::SetCaption(const QString& text)
{
    if (text.isEmpty()) {
        // The walk is over: show where it ended.
        if (FTerminal && FBarraAberta) {
            DesenhaBarra(true);
            TerminaBarra();
        } else if (!FTerminal && !FTexto.isEmpty() && FTexto != FTextoEscrito) {
            // The interval may have held back the last caption; one already written is not
            // repeated.
            EscreveLinha();
        }
        FTexto.clear();
        return;
    }
    FTexto = text;
    if (!FInicio.isValid())
        FInicio.start();
    if (FTerminal)
        DesenhaBarra(false);
    else if (FTextoEscrito.isEmpty() || FUltimaSaida.elapsed() >= kIntervaloLinhaMs)
        EscreveLinha();
}

void TProgressoConsole::Show(TMsgKind, const QString& text)
{
    TerminaBarra();
    Escreve(LinhasVisiveis(text) + QLatin1Char('\n'));
}

QString TProgressoConsole::Ritmo() const
{
    // Work of no known size (a backup) shows how long it has taken.
    if (FMaximo <= 0)
        return Duracao(FInicio.isValid() ? FInicio.elapsed() / 1000 : 0);
    QString ritmo = QStringLiteral("%1%").arg(FMaximo > 0 ? qint64(FPosicao) * 100 / FMaximo : 0);
    const double segundos = FInicio.isValid() ? FInicio.elapsed() / 1000.0 : 0;
    // A position above zero keeps the rate from being zero, which the time left divides by. At 50
    // of 200 after 10 seconds: 25%, 5 produtos/s, faltam 0:30.
    if (FPosicao > 0 && segundos >= 0.5) {
        const double porSegundo = FPosicao / segundos;
        ritmo += QStringLiteral(", %1 produtos/s, faltam %2")
                     .arg(qRound(porSegundo))
                     .arg(Duracao(qRound64((FMaximo - FPosicao) / porSegundo)));
    }
    return ritmo;
}

void TProgressoConsole::DesenhaBarra(bool sempre)
{
    if (!sempre && FUltimaSaida.isValid() && FUltimaSaida.elapsed() < kIntervaloBarraMs)
        return;
    // One column stays free so that the cursor does not wrap to the next line, where the carriage
    // return would miss the bar's start.
    const int largura = Largura(FSaida) - 1;
    const QString texto = TextoVisivel(FTexto);
    const QString fim = QLatin1Char(' ') + Ritmo();
    // The 3 is the space and two brackets around the cells: 79 columns less 20 of text and 30 of
    // figures leave 26.
    const int celulas = qMax(10, largura - int(texto.size() + fim.size()) - 3);
    const int cheias = FMaximo > 0 ? int(qint64(celulas) * FPosicao / FMaximo) : 0;
    const QString barra = QStringLiteral(" [") + QString(cheias, QLatin1Char('#'))
                          + QString(celulas - cheias, QLatin1Char('-')) + QLatin1Char(']');
    // Carriage return and "erase to the end of the line" redraw the bar in place.
    Escreve(QLatin1Char('\r') + (texto + barra + fim).left(largura) + QStringLiteral("\x1b[K"));
    FBarraAberta = true;
    FUltimaSaida.start();
}

void TProgressoConsole::EscreveLinha()
{
    Escreve(TextoVisivel(FTexto) + QStringLiteral(" (") + Ritmo() + QStringLiteral(")\n"));
    FTextoEscrito = FTexto;
    FUltimaSaida.start();
}

void TProgressoConsole::TerminaBarra()
{
    if (FBarraAberta)
        Escreve(QStringLiteral("\n"));
    FBarraAberta = false;
}

void TProgressoConsole::Escreve(const QString& texto)
{
    std::fputs(texto.toLocal8Bit().constData(), FSaida);
    std::fflush(FSaida);
}
