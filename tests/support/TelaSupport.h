#pragma once

// Fixtures for the window tests (test_tela*), which link the window library.

#include <QApplication>
#include <QCheckBox>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/FileDialog.h"
#include "app/TelaPrincipal.h"
#include "db/IBQuery.h"
#include "support/TestSupport.h"

// The window's field of each parameter key, written out here rather than read from the
// window's own table, so that the tests check that table too.
inline const char* CampoDaChave(const char* chave)
{
    static const std::pair<const char*, const char*> campos[] = {
        {"CST", "edtCST"},
        {"CODCSOSN", "edtCSOSN"},
        {"ALIQICMS", "edtAliqICMS"},
        {"BASEICMS", "edtBaseICMS"},
        {"ALIQECF", "edtAliqECF"},
        {"SUBSTRIB", "edtSubstTrib"},
        {"LUCROST", "edtLucroST"},
        {"ALIQISS", "edtAliqISS"},
        {"ALIQPISENT", "edtAliqPISEnt"},
        {"ALIQPIS", "edtAliqPISSaida"},
        {"ALIQCOFINSENT", "edtAliqCOFINSEnt"},
        {"ALIQCOFINS", "edtAliqCOFINSSaida"},
        {"CSTCOFINSENT", "edtCSTCOFINSEnt"},
        {"STCOFINSENT", "edtSTCOFINSEnt"},
        {"CSTCOFINS", "edtCSTCOFINSSaida"},
        {"STCOFINS", "edtSTCOFINSSaida"},
        {"CSTPISENT", "edtCSTPISEnt"},
        {"STPISENT", "edtSTPISEnt"},
        {"CSTPIS", "edtCSTPISSaida"},
        {"STPIS", "edtSTPISSaida"},
    };
    for (const auto& [c, campo] : campos)
        if (std::strcmp(c, chave) == 0)
            return campo;
    ADD_FAILURE() << "no field for " << chave;
    return "";
}

// The application object, made for one test and gone with it: widgets need one, and
// letting it live until the program's static objects are destroyed crashes Qt. Put it
// before any widget so that it is destroyed after them.
class TTestApplication {
public:
    TTestApplication()
    {
        if (!QApplication::instance())
            FApp = std::make_unique<QApplication>(FArgc, FArgv);
    }

private:
    int FArgc = 1;
    char FNome[10] = "test_tela";
    char* FArgv[2] = {FNome, nullptr};
    std::unique_ptr<QApplication> FApp;
};

// Answers the file-open dialog from a queue (an empty answer is a cancel) and remembers
// how it was asked. OnExecute runs while the "dialog is shown", to look at the window then.
class TFileDialogRecorder : public IFileDialog {
public:
    struct TCall {
        QWidget* Owner;
        QString InitialDir;
        QString Description;
        QString Pattern;
        QStringList Recent;
    };

    std::optional<QString> Execute(QWidget* owner, const QString& initialDir, const QString& description,
                                   const QString& pattern, const QStringList& recent) override
    {
        Calls.push_back({owner, initialDir, description, pattern, recent});
        if (OnExecute)
            OnExecute();
        return Take(Answers);
    }

    // The save dialog: answered from SaveAnswers, its suggested file remembered.
    std::optional<QString> ExecuteSave(QWidget*, const QString& suggested, const QString&, const QString&) override
    {
        Suggested.push_back(suggested);
        return Take(SaveAnswers);
    }

    std::deque<std::optional<QString>> Answers;
    std::vector<TCall> Calls;
    std::function<void()> OnExecute;
    std::deque<std::optional<QString>> SaveAnswers;
    std::vector<QString> Suggested;

private:
    // The next answer, or a cancel when none is left. Taken apart rather than copied
    // whole: GCC 14 takes the copy of an empty std::optional<QString> for a read of an
    // uninitialised string.
    static std::optional<QString> Take(std::deque<std::optional<QString>>& answers)
    {
        if (answers.empty())
            return std::nullopt;
        const bool cancel = !answers.front().has_value();
        const QString path = answers.front().value_or(QString());
        answers.pop_front();
        if (cancel)
            return std::nullopt;
        return path;
    }
};

// The main window's database and its default transaction, which only tests reach.
struct TTelaPrivada {
    static TIBDatabase& Banco(TFPrincipal& tela) { return tela.ibdOrvanta; }
    static TIBTransaction& Transacao(TFPrincipal& tela) { return tela.ibtTransacaoOrvanta; }
    // The kind of copy the settings file would give the window.
    static void SetTipoCopia(TFPrincipal& tela, TTipoCopia tipo) { tela.FTipoCopia = tipo; }
};

// The first line of a box's text: the outcome the user knows, before what the box adds.
inline QString PrimeiraLinha(const QString& texto)
{
    return texto.section(QLatin1Char('\n'), 0, 0);
}

// A control of a window, by its object name; a failure when there is none.
template <class T>
T* Controle(const QWidget& janela, const char* nome)
{
    T* controle = janela.findChild<T*>(QLatin1String(nome));
    if (!controle)
        ADD_FAILURE() << "no control " << nome << " in " << janela.objectName().toStdString();
    return controle;
}

// A fresh window per test, with the file dialog and message boxes recorded. The backup box
// starts unticked: the tests of the run look at the run; the backup's own tests tick it.
// The confirmation before a run is answered "Gravar" unless a test queues its answers.
class TTelaTest : public ::testing::Test {
protected:
    TTelaTest()
    {
        Controle<QCheckBox>(tela, "chkCopiaSeguranca")->setChecked(false);
        mensagens.ConfirmaPerguntas = true;
    }

    TTestApplication application;
    TFileDialogRecorder dialogo;
    TMessageRecorder mensagens;
    TFPrincipal tela{TConnectionSettings{}, dialogo};
};

// Every row of a select on the database file at path, read through a connection of its
// own (embedded, as SYSDBA): each row's columns as texts joined by "|".
inline QStringList Linhas(const QString& path, const QString& sql)
{
    TIBDatabase db;
    db.SetDatabaseName(path);
    db.SetParam(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
    db.Open();
    TIBQuery q(&db);
    q.SQL().SetText(sql);
    QStringList rows;
    for (q.Open(); !q.Eof(); q.Next()) {
        QStringList values;
        for (int i = 0; i < q.FieldCount(); ++i)
            values << q.Fields(i).AsString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}
