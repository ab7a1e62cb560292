#pragma once

struct TOpcoes;

// password [--user NOME]: reads a password from standard input, not echoed on a terminal,
// and stores it in the system's keyring for the user (--user, else the settings' one).
// An exit status: 0 stored, 1 not stored (and why, on standard error), 2 nothing typed.
int GuardaSenha(const TOpcoes& Opcoes);
