// The dialog "Свойства установки": the setup's title (one line) and its task (plain text of
// several lines), as a teacher writes a variant; "ОК" or "Отмена".
#pragma once

#include "DialogSupport.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFormSetupProperties : public TBenchDialog
{
    Q_OBJECT

public:
    explicit TFormSetupProperties(QWidget *parent = nullptr);

    QLabel *LabelTitle;
    QLineEdit *EditTitle;
    QLabel *LabelTask;
    QPlainTextEdit *MemoTask;
    QPushButton *Button1; // "ОК"
    QPushButton *Button2; // "Отмена"

    // Set only by "ОК"; the close box, Escape and "Отмена" leave it false.
    bool Accepted = false;

    // Fills the fields before the dialog is shown.
    void SetTexts(const QString &title, const QString &task);
    // The title without the spaces around it, and the task as written.
    QString Title() const;
    QString Task() const;

    void FormShow() override;
    void Button1Click();
    void Button2Click();
};
