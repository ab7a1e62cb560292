#pragma once

#include <QString>

#include "runtime/Segredo.h"

// The system's keyring, through QtKeychain: the freedesktop Secret Service (GNOME Keyring,
// KWallet) on Linux, the credential store on Windows. It keeps the database password for
// the user, under the tool's name and the database user's name.

enum class TKeyringOutcome {
    Done,         // read or stored
    NotFound,     // nothing kept for that user
    Unavailable,  // no keyring answers in this session (none running, an SSH login)
    Failed,       // a keyring answered but refused or failed
};

struct TKeyringAnswer {
    TKeyringOutcome Outcome = TKeyringOutcome::Failed;
    TSegredo Password;  // what was read
    QString Error;      // the keyring's words when it did not do it
};

// Both wait for the keyring's answer, taking no input meanwhile. They need the
// application object.
TKeyringAnswer ReadKeyringPassword(const QString& user);
TKeyringAnswer StoreKeyringPassword(const QString& user, const QString& password);
