#pragma once

#include <QString>
#include <exception>
#include <vector>

class TIBDatabase;

// Where a failure met the technician: opening a database (also for an undo or the
// history), backing it up, or the work of a run or an undo.
enum class TFailureStep : unsigned { Open = 1, Backup = 2, Run = 4 };

// What a sentence names: the database as it was given, and the user who connects.
struct TFailureContext {
    TFailureStep Step;
    QString Database;
    QString User;
};

// One row of the table of failures the tool explains: a status code (gdscode) the server
// reports, the steps where it means this, and the sentences that say what happened and
// what to do. {banco}, {usuario} and {servidor} stand for the context's names.
struct TFailureRow {
    const char* Name;  // how tests and the guide's check call the row
    long Code;
    unsigned Steps;  // TFailureStep bits
    // Only when the database is a file of this machine that does not exist.
    bool MissingLocalFile;
    const char* Text;
    const char* Case;  // the case in the technician's words, for the guide
};

// In the order they are tried; the first row that fits is the explanation.
const std::vector<TFailureRow>& FailureRows();

// The failure in the user's words, and the server's own text as its details. A failure the
// table does not know is its own text, with no details (or those it carries).
struct TFailureMessage {
    QString Text;
    QString Details;
};
TFailureMessage ExplainFailure(const std::exception& e, const TFailureContext& context);

// The context of a step on db: its database name and the user it connects as.
TFailureContext FailureContext(TFailureStep step, const TIBDatabase& db);
// A failed open of db, told whole: an unknown failure is led by "Não foi possível abrir o banco X."
TFailureMessage ExplainOpenFailure(const std::exception& e, const TIBDatabase& db);

// A row's text with the context's names in place.
QString FailureRowText(const TFailureRow& row, const TFailureContext& context);
