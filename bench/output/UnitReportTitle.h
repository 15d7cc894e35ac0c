// The small dialog before a report: "Студент", "Группа", "Преподаватель" (remembered in the
// user's settings from one start of the program to the next) and the text of "Выводы" (kept
// while the program runs; empty leaves ruled lines in the report).
#pragma once

#include "ReportDocument.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

struct TReportTitle
{
    TReportAuthor Author;
    QString Conclusions;
    bool operator==(const TReportTitle &other) const = default;
};

// The remembered fields (QSettings, group "report") and the conclusions typed last.
TReportTitle LastReportTitle();
void RememberReportTitle(const TReportTitle &title);

// Tests answer the dialog through this hook; returns the previous one, empty restores it.
using TReportTitleHook
    = std::function<std::optional<TReportTitle>(QWidget *owner, const TReportTitle &initial)>;
TReportTitleHook SetReportTitleHook(TReportTitleHook hook);

// The dialog with the last fields; the fields as accepted (and remembered), or nothing when
// the student cancels.
std::optional<TReportTitle> RunReportTitleDialog(QWidget *owner);

class TFormReportTitle : public QDialog
{
    Q_OBJECT

public:
    TFormReportTitle(const TReportTitle &initial, QWidget *parent = nullptr);

    TReportTitle Title() const;

    QLineEdit *EditStudent = nullptr;
    QLineEdit *EditGroup = nullptr;
    QLineEdit *EditTeacher = nullptr;
    QPlainTextEdit *EditConclusions = nullptr;
};
