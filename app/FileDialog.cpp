#include "app/FileDialog.h"

#include <QDir>
#include <QFileDialog>

namespace {

// "*.FB" becomes "*.[fF][bB]": the dialog's own matching follows the file system's
// letter case, which on Linux would hide "loja.fb".
QString CaseInsensitivePattern(const QString& pattern)
{
    QString result;
    for (const QChar c : pattern) {
        const QChar lower = c.toLower();
        const QChar upper = c.toUpper();
        if (lower != upper)
            result += QLatin1Char('[') + lower + upper + QLatin1Char(']');
        else
            result += c;
    }
    return result;
}

}  // namespace

std::unique_ptr<QFileDialog> CreateOpenDialog(QWidget* owner, const QString& initialDir,
                                              const QString& description, const QString& pattern)
{
    auto dialog = std::make_unique<QFileDialog>(owner);
    // Qt's own dialog, so the pattern above is honoured the same way everywhere.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDirectory(initialDir);
    dialog->setNameFilter(description + QStringLiteral(" (") + CaseInsensitivePattern(pattern) + QLatin1Char(')'));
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
