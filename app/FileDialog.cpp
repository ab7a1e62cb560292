#include "app/FileDialog.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "db/DatabaseName.h"

TOpenDialog::TOpenDialog(QWidget* owner, const QString& initialDir, const QString& description, const QString& pattern,
                         const QStringList& recent)
    : QFileDialog(owner)
{
    // Qt's own dialog matches name patterns regardless of letter case; a native one (GTK)
    // may not, and would hide "loja.fb". It also lets the name field take a server.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::HideNameFilterDetails);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setDirectory(initialDir);
    setNameFilter(description + QStringLiteral(" (") + pattern + QLatin1Char(')'));

    // Qt names the parts of its dialog; the name field is the one the user types in.
    FNameEdit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    if (FNameEdit && open) {
        // Runs after the dialog's own update, which disables "Abrir" for a file that
        // does not exist.
        connect(FNameEdit, &QLineEdit::textChanged, this, [open](const QString& text) {
            if (IsServerDatabaseName(text.trimmed()))
                open->setEnabled(true);
        });
    }
    OfereceRecentes(recent);
}

void TOpenDialog::OfereceRecentes(const QStringList& recent)
{
    QStringList pastas;
    for (const QString& banco : recent)
        if (!IsServerDatabaseName(banco)) {
            const QString pasta = QFileInfo(banco).absolutePath();
            if (!pastas.contains(pasta))
                pastas << pasta;
        }
    setHistory(pastas);
    if (!FNameEdit || recent.isEmpty())
        return;
    auto* completer = new QCompleter(recent, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    FNameEdit->setCompleter(completer);
    // The last database, ready to open again with Enter: a file by its name in its folder,
    // a server's as typed.
    const QString ultimo = recent.constFirst();
    if (IsServerDatabaseName(ultimo))
        FNameEdit->setText(ultimo);
    else if (QFileInfo(ultimo).absolutePath() == directory().absolutePath())
        selectFile(QFileInfo(ultimo).fileName());
}

void TOpenDialog::accept()
{
    const QString typed = FNameEdit ? FNameEdit->text().trimmed() : QString();
    if (IsServerDatabaseName(typed)) {
        FServerDatabase = typed;
        // Past QFileDialog::accept, which would look for a local file of that name.
        QDialog::accept();
        return;
    }
    FServerDatabase.clear();
    QFileDialog::accept();
}

QString TOpenDialog::ChosenDatabase() const
{
    if (!FServerDatabase.isEmpty())
        return FServerDatabase;
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : QDir::toNativeSeparators(files.constFirst());
}

std::optional<QString> TQtFileDialog::Execute(QWidget* owner, const QString& initialDir, const QString& description,
                                              const QString& pattern, const QStringList& recent)
{
    TOpenDialog dialog(owner, initialDir, description, pattern, recent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString chosen = dialog.ChosenDatabase();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<QString> TQtFileDialog::ExecuteSave(QWidget* owner, const QString& suggested, const QString& description,
                                                  const QString& pattern)
{
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}
