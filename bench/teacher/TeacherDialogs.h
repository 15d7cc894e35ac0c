// The teacher's windows: the dialog of variants of a task (how many, where, the seed of the
// choice, and a table of the fields to vary), and the window of a class's check (files or a
// folder, the key, the table of verdicts sortable and coloured, saving it as CSV or PDF).
#pragma once

#include "ClassCheck.h"
#include "Variants.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// The caption of a field in the teacher's words: "Г1: амплитуда, мВ".
QString FieldCaption(const std::string &path);

class TFormVariants : public QDialog
{
    Q_OBJECT

public:
    explicit TFormVariants(QWidget *parent = nullptr);

    QSpinBox *SpinCount = nullptr;
    QLineEdit *EditFolder = nullptr;
    QPushButton *ButtonFolder = nullptr;
    QLineEdit *EditSeed = nullptr;
    QTableWidget *TableRules = nullptr;
    QPushButton *ButtonAdd = nullptr;
    QPushButton *ButtonRemove = nullptr;
    QPushButton *ButtonOk = nullptr;

    void SetRules(const std::vector<TVaryRule> &rules);
    // The table's rules, or the first fault naming the row.
    std::variant<std::vector<TVaryRule>, QString> Rules() const;
    std::optional<std::uint32_t> Seed() const;

    void AddRow(const std::string &path = std::string());

signals:
    void folderRequested();
};

class TFormWorkCheck : public QDialog
{
    Q_OBJECT

public:
    explicit TFormWorkCheck(QWidget *parent = nullptr);

    QPushButton *ButtonFiles = nullptr;
    QPushButton *ButtonFolder = nullptr;
    QPushButton *ButtonKey = nullptr;
    QLabel *LabelKey = nullptr;
    QLabel *LabelSummary = nullptr;
    QTableWidget *TableRows = nullptr;
    QPushButton *ButtonCsv = nullptr;
    QPushButton *ButtonPdf = nullptr;

    // Shows the rows of a check.
    void SetRows(const std::vector<TClassCheckRow> &rows, const QString &keyPath);
    const std::vector<TClassCheckRow> &Rows() const { return m_rows; }

private:
    std::vector<TClassCheckRow> m_rows;
};
