#pragma once

#include <QString>
#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

// The file-open dialog: the chosen file's path, or nothing when the user cancels.
// The filter is one entry, a description shown to the user and a file-name pattern.
class IFileDialog {
public:
    virtual ~IFileDialog() = default;
    virtual std::optional<QString> Execute(QWidget* owner, const QString& initialDir,
                                           const QString& description, const QString& pattern) = 0;
};

// The Qt dialog. Its pattern matches file names regardless of letter case, so "*.FB"
// shows both "LOJA.FB" and "loja.fb", as users of the stores' Windows machines expect.
class TQtFileDialog : public IFileDialog {
public:
    std::optional<QString> Execute(QWidget* owner, const QString& initialDir, const QString& description,
                                   const QString& pattern) override;
};

// The dialog TQtFileDialog shows, built but not yet shown.
std::unique_ptr<QFileDialog> CreateOpenDialog(QWidget* owner, const QString& initialDir,
                                              const QString& description, const QString& pattern);
