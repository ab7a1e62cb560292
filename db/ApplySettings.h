#pragma once

struct TConnectionSettings;
class TIBDatabase;

// Gives a connection the user name, password, character set and lock wait of the
// settings, for its next open and its next transaction.
void ApplyConnectionSettings(TIBDatabase& Db, const TConnectionSettings& Settings);
