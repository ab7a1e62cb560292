#pragma once

#include <QString>

#include <QStringList>

// A backup of this machine is written where no one takes it for a whole one: into a folder
// of its own beside the final name, <final>.parcial, open to its owner only, and moved to
// its final name only once the engine reports success. A process killed meanwhile leaves
// that folder, whose name says the copy in it is partial; the next backup into the same
// folder removes it. While a backup is at work it holds a lock on its folder, so that one
// running beside it is not taken for such a leftover. The folder also names the database
// copied (its file "banco"), so that what a killed copy left in that database can be
// undone.
class TCopiaParcial {
public:
    // Creates the folder and takes its lock. Raises Exception, in Portuguese, when it
    // cannot.
    TCopiaParcial(const QString& Final, const QString& Banco);
    // Removes what is left of a copy that was not concluded.
    ~TCopiaParcial();
    TCopiaParcial(const TCopiaParcial&) = delete;
    TCopiaParcial& operator=(const TCopiaParcial&) = delete;

    // Where the engine is to write.
    QString Arquivo() const { return FArquivo; }
    // The copy is whole: written to the disk, owner-only, under its final name, never over
    // a file that appeared there meanwhile. Raises Exception when it cannot.
    void Conclui();

    // The folder a copy to Final is written in while it is partial.
    static QString PastaParcial(const QString& Final);
    // Removes the partial copies beside Final (in its folder) that no backup is at work on;
    // the databases they were copies of.
    static QStringList LimpaAoLado(const QString& Final);

private:
    void Remove();

    QString FFinal;
    QString FPasta;
    QString FArquivo;
    int FTrava = -1;  // the folder, open and locked
    bool FConcluida = false;
};
