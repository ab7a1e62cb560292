#pragma once

#include "db/IBQuery.h"
#include "db/internal/CallGate.h"

// What a statement text needs of its query: to hear that the text changed.
class TQueryTextGate : TCallGate<TIBQuery> {
    friend class TSQLText;
    using TCallGate::TCallGate;

    void SQLChanged() const { Home().SQLChanged(); }
};

// What a column needs of its query: the rows fetched and which one is current.
class TQueryFieldGate : TCallGate<const TIBQuery> {
    friend class TField;
    using TCallGate::TCallGate;

    const TRowBuffer& Rows() const { return Home().Rows(); }
    int CurrentRow() const { return Home().CurrentRow(); }
};

// What the connection needs of its queries beyond closing them before a transaction
// ends: their statements given back before the connection closes.
class TQueryDatabaseGate : TCallGate<TIBQuery> {
    friend class TIBDatabase;
    using TCallGate::TCallGate;

    void Unprepare() const { Home().Unprepare(); }
};
