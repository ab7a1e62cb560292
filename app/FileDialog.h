#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QLineEdit;
class QWidget;

// The file-open dialog: the chosen database, or nothing when the user cancels.
// The filter is one entry, a description shown to the user and a file-name pattern.
// Recent: the databases opened last, newest first (files and "servidor:caminho"), which
// the dialog offers again.
class IFileDialog {
public:
    virtual ~IFileDialog() = default;
    virtual std::optional<QString> Execute(QWidget* owner, const QString& initialDir, const QString& description,
                                           const QString& pattern, const QStringList& recent) = 0;
    // The file-save dialog, opened on a suggested file: the file to write, or nothing when
    // the user cancels. Replacing an existing file is the user's choice, asked there.
    // Where nobody can answer, as here, the answer is a cancel.
    virtual std::optional<QString> ExecuteSave(QWidget* owner, const QString& suggested, const QString& description,
                                               const QString& pattern)
    {
        (void)owner;
        (void)suggested;
        (void)description;
        (void)pattern;
        return std::nullopt;
    }
};

// The Qt dialog. Its pattern matches file names regardless of letter case, so "*.FB"
// shows both "LOJA.FB" and "loja.fb", as users of the stores' Windows machines expect.
class TQtFileDialog : public IFileDialog {
public:
    std::optional<QString> Execute(QWidget* owner, const QString& initialDir, const QString& description,
                                   const QString& pattern, const QStringList& recent) override;
    std::optional<QString> ExecuteSave(QWidget* owner, const QString& suggested, const QString& description,
                                       const QString& pattern) override;
};

// The dialog TQtFileDialog shows. Besides a file, its name field takes a database on a
// server typed as "servidor:caminho" (IsServerDatabaseName), which Qt's own dialog would
// refuse as a file that does not exist. The recent databases are offered again: their
// folders in the dialog's history, the databases themselves as the name field's
// completions, and the newest one already in that field.
class TOpenDialog : public QFileDialog {
    Q_OBJECT

public:
    TOpenDialog(QWidget* owner, const QString& initialDir, const QString& description, const QString& pattern,
                const QStringList& recent = QStringList());

    // Once accepted: the server database as typed, or the chosen file's path in the
    // platform's own form.
    QString ChosenDatabase() const;

public slots:
    void accept() override;

private:
    void OfereceRecentes(const QStringList& recent);

    QLineEdit* FNameEdit;
    QString FServerDatabase;
};
