/*
 * Takes one password line from standard input and stores it in the system keyring for one user.
 * GuardaSenha settles the user name, then holds a TSemEco while LeLinha gathers the bytes LeByte
 * delivers. A termination request surfaces as an exception out of LeByte, so unwinding restores
 * the terminal before the message is written.
 */
#include "cli/ComandoSenha.h"

#include <QProcessEnvironment>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/Console.h"
#include "cli/Opcoes.h"
#include "cli/Saida.h"
#include "keyring/Keyring.h"
#include "runtime/ConnectionSettings.h"
#include "runtime/Termination.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// Echo off on a terminal for as long as it lives.
class TSemEco {
public:
    bool Terminal() const { return FTerminal; }
    TSemEco()
    {
#ifdef Q_OS_UNIX
        // True only when FAntes was really filled: the destructor then has a state to restore, and
        // piped input is left alone.
        FTerminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &FAntes) == 0;
        if (FTerminal) {
            termios semEco = FAntes;
            // Only the echo goes; line editing stays as it was, so Backspace still works at the
            // prompt.
            semEco.c_lflag &= ~tcflag_t(ECHO);
            // TCSAFLUSH also drops input typed before this point, which had been echoed.
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
        }
#endif
    }
    ~TSemEco()
    {
#ifdef Q_OS_UNIX
        if (FTerminal) {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &FAntes);
            // The Enter typed was not echoed either.
            std::fputc('\n', stderr);
        }
#endif
    }
    TSemEco(const TSemEco&) = delete;
    TSemEco& operator=(const TSemEco&) = delete;

private:
    bool FTerminal = false;
#ifdef Q_OS_UNIX
    termios FAntes{};
#endif
};

// The next byte of standard input; -1 at its end. A request to end the program (Ctrl+C)
// stops the wait, which would otherwise outlast it with the terminal's echo off.
int LeByte()
{
#ifdef Q_OS_UNIX
    for (;;) {
        CheckTermination();
        pollfd entrada{STDIN_FILENO, POLLIN, 0};
        // Waits at most 100 ms a turn, so CheckTermination runs again even when nobody types.
        const int pronto = poll(&entrada, 1, 100);
        if (pronto < 0 && errno != EINTR)
            return -1;
        if (pronto <= 0)
            continue;
        unsigned char byte = 0;
        // Read straight from the descriptor: stdio would buffer the bytes ahead, and poll would no
        // longer see them.
        const ssize_t lido = read(STDIN_FILENO, &byte, 1);
        if (lido < 0 && errno == EINTR)
            continue;
        // An unsigned byte keeps 0xFF as 255, distinct from the -1 of end or error.
        return lido == 1 ? byte : -1;
    }
#else
    const int c = std::getchar();
    return c == EOF ? -1 : c;
#endif
}

// One line of standard input, without its line end.
std::string LeLinha()
{
    std::string linha;
    for (int c = LeByte(); c >= 0 && c != '\n'; c = LeByte())
        linha += char(c);
    // Input with Windows line ends: "abc\r\n" gives "abc".
    if (!linha.empty() && linha.back() == '\r')
        linha.pop_back();
    return linha;
}

void Apaga(std::string& texto)
{
    // Through volatile the zeros are really written; clear() alone would only reset the length.
    volatile char* p = texto.data();
    for (size_t i = 0; i < texto.size(); ++i)
        p[i] = 0;
    texto.clear();
}

}  // namespace

int GuardaSenha(const TOpcoes& Opcoes)
{
    QString usuario = Opcoes.Usuario;
    if (usuario.isEmpty())
        usuario =
            LoadConnectionSettings(SettingsFilePath(), QProcessEnvironment::systemEnvironment()).Settings.UserName;

    // Declared outside the try, so that the handler can wipe a partly typed line.
    std::string digitada;
    try {
        const TSemEco semEco;
        if (semEco.Terminal()) {
            std::fputs(QStringLiteral("Senha do usuário %1: ").arg(usuario).toLocal8Bit().constData(), stderr);
            std::fflush(stderr);
        }
        digitada = LeLinha();
    } catch (const ETermination& e) {
        Apaga(digitada);
        Escreve(stderr, e.Message());
        return kFalhou;
    }
    if (digitada.empty()) {
        Escreve(stderr, QStringLiteral("Nenhuma senha foi digitada: nada foi guardado."));
        return kUso;
    }
    // The explicit length keeps a zero byte in the input from cutting the password short.
    QString senha = QString::fromLocal8Bit(digitada.data(), qsizetype(digitada.size()));
    Apaga(digitada);
    const TKeyringAnswer guardada = StoreKeyringPassword(usuario, senha);
    senha.fill(QChar(0));
    if (guardada.Outcome == TKeyringOutcome::Done) {
        Escreve(stderr, QStringLiteral("A senha do usuário %1 foi guardada no chaveiro do sistema.").arg(usuario));
        return kSucesso;
    }
    Escreve(stderr, QStringLiteral("A senha não foi guardada: %1. Sem chaveiro, a senha pode vir de ISC_PASSWORD ou "
                                   "de Senha no arquivo de configurações %2 (legível só por você).")
                        .arg(guardada.Outcome == TKeyringOutcome::Unavailable
                                 ? QStringLiteral("não há chaveiro do sistema nesta sessão (%1)").arg(guardada.Error)
                                 : QStringLiteral("o chaveiro do sistema recusou (%1)").arg(guardada.Error),
                             SettingsFilePath()));
    return kFalhou;
}
