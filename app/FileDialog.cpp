#include "app/FileDialog.h"

#include <QDir>
#include <QFileDialog>

std::unique_ptr<QFileDialog> CreateOpenDialog(QWidget* owner, const QString& initialDir,
                                              const QString& description, const QString& pattern)
{
    auto dialog = std::make_unique<QFileDialog>(owner);
    // Qt's own dialog matches name patterns regardless of letter case; a native one (GTK)
    // may not, and would hide "loja.fb".
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDirectory(initialDir);
    dialog->setNameFilter(description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    return dialog;
}

std::optional<QString> TQtFileDialog::Execute(QWidget* owner, const QString& initialDir,
                                              const QString& description, const QString& pattern)
{
    const std::unique_ptr<QFileDialog> dialog = CreateOpenDialog(owner, initialDir, description, pattern);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog->selectedFiles().constFirst());
}
