// The window "Задание": the title and the task text of the open setup, for the student to
// read beside the bench (not modal).
#pragma once

#include "DialogSupport.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFormTask : public TBenchDialog
{
    Q_OBJECT

public:
    explicit TFormTask(QWidget *parent = nullptr);

    QLabel *LabelTitle;
    QPlainTextEdit *MemoTask;
    QPushButton *Button1;

    void SetTask(const QString &title, const QString &task);
    void Button1Click();
};
