/*
 * Builds a dialog for editing a setup's title and task text, and hands the edited texts back
 * through Title and Task. SetTexts fills the fields, and Accepted tells whether the user
 * confirmed: FormShow clears it and only Button1Click sets it, so an earlier confirmation does not
 * carry over.
 */
#include "UnitSetupProperties.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TFormSetupProperties::TFormSetupProperties(QWidget *parent)
    : TBenchDialog(parent, 420, 300, bdCloseBox)
{
    setObjectName(QStringLiteral("FormSetupProperties"));
    setWindowTitle(tr("Свойства установки"));

    LabelTitle = Place(new QLabel(tr("Название:"), this), "LabelTitle", 8, 8, 404, 15);
    EditTitle = Place(new QLineEdit(this), "EditTitle", 8, 24, 404, 21);
    LabelTitle->setBuddy(EditTitle);
    LabelTask = Place(new QLabel(tr("Задание:"), this), "LabelTask", 8, 54, 404, 15);
    MemoTask = Place(new QPlainTextEdit(this), "MemoTask", 8, 70, 404, 186);
    // Tab moves on to the buttons instead of entering a tab character in the text.
    MemoTask->setTabChangesFocus(true);
    LabelTask->setBuddy(MemoTask);

    Button1 = Place(new QPushButton(tr("ОК"), this), "Button1", 120, 266, 75, 25);
    // With autoDefault on, a focused button would take over Enter from the default button set
    // below.
    Button1->setAutoDefault(false);
    Button2 = Place(new QPushButton(tr("Отмена"), this), "Button2", 225, 266, 75, 25);
    Button2->setAutoDefault(false);
    // Enter on the title line takes the texts; a new line of the task stays a new line.
    SetDefaultButton(Button1);
    RestoreOnCancel();

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TFormSetupProperties::SetTexts(const QString &title, const QString &task)
{
    EditTitle->setText(title);
    // Shows a long title from its beginning; setText leaves the cursor at the end.
    EditTitle->setCursorPosition(0);
    MemoTask->setPlainText(task);
}

// Outer spaces are dropped, so a title of spaces alone comes back empty.
QString TFormSetupProperties::Title() const
{
    return EditTitle->text().trimmed();
}

QString TFormSetupProperties::Task() const
{
    return PlainTextOf(MemoTask);
}

void TFormSetupProperties::FormShow()
{
    Accepted = false;
    EditTitle->setFocus();
}

void TFormSetupProperties::Button1Click()
{
    // Set before accept(), so that whatever reacts to the closing already sees the confirmation.
    Accepted = true;
    accept();
}

void TFormSetupProperties::Button2Click()
{
    reject();
}
