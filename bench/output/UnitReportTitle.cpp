/*
 * Asks for the title fields and conclusions of a report and remembers the answer for the next
 * time. RunReportTitleDialog loads the last values, gets an answer from the hook if one is set or
 * from the dialog otherwise, and stores it only when it was accepted. The author's fields live in
 * QSettings, while the hook and the conclusions are statics of this file, shared by the whole
 * program.
 */
#include "UnitReportTitle.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// A static inside a function is created on first use, so the hook can be set even during the
// start-up of other static objects.
TReportTitleHook &hook()
{
    static TReportTitleHook h;
    return h;
}

// The conclusions belong to the work at hand: kept while the program runs, not stored.
QString &conclusions()
{
    static QString text;
    return text;
}

QSettings settings()
{
    return QSettings(QStringLiteral("signalbench"), QStringLiteral("signalbench"));
}

} // namespace

// A field that was never stored reads as an empty string, so the first start shows an empty form.
TReportTitle LastReportTitle()
{
    QSettings s = settings();
    s.beginGroup(QStringLiteral("report"));
    TReportTitle title;
    title.Author.Student = s.value(QStringLiteral("student")).toString();
    title.Author.Group = s.value(QStringLiteral("group")).toString();
    title.Author.Teacher = s.value(QStringLiteral("teacher")).toString();
    title.Conclusions = conclusions();
    return title;
}

void RememberReportTitle(const TReportTitle &title)
{
    QSettings s = settings();
    s.beginGroup(QStringLiteral("report"));
    s.setValue(QStringLiteral("student"), title.Author.Student);
    s.setValue(QStringLiteral("group"), title.Author.Group);
    s.setValue(QStringLiteral("teacher"), title.Author.Teacher);
    conclusions() = title.Conclusions;
}

TReportTitleHook SetReportTitleHook(TReportTitleHook h)
{
    // A moved-from std::function has an unspecified content, so the new hook is assigned straight
    // after. The caller keeps the returned one to put it back later.
    TReportTitleHook previous = std::move(hook());
    hook() = std::move(h);
    return previous;
}

std::optional<TReportTitle> RunReportTitleDialog(QWidget *owner)
{
    const TReportTitle initial = LastReportTitle();
    std::optional<TReportTitle> chosen;
    if (const TReportTitleHook &h = hook()) {
        chosen = h(owner, initial);
    } else {
        TFormReportTitle dialog(initial, owner);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.Title();
    }
    // Answers from the hook are remembered just like those of the dialog; a cancel leaves the
    // stored fields and the conclusions as they were.
    if (chosen)
        RememberReportTitle(*chosen);
    return chosen;
}

TFormReportTitle::TFormReportTitle(const TReportTitle &initial, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormReportTitle"));
    setWindowTitle(tr("Отчёт о работе"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    // Each editor is a child of the dialog, which deletes it; the member pointers do not own it.
    // The object name lets it be found with findChild.
    const auto line = [this](const char *name, const QString &text) {
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMinimumWidth(320);
        return edit;
    };
    EditStudent = line("EditStudent", initial.Author.Student);
    EditGroup = line("EditGroup", initial.Author.Group);
    EditTeacher = line("EditTeacher", initial.Author.Teacher);
    form->addRow(tr("Студент:"), EditStudent);
    form->addRow(tr("Группа:"), EditGroup);
    form->addRow(tr("Преподаватель:"), EditTeacher);
    auto *label = new QLabel(tr("Выводы (пусто — в отчёте останутся строки для записи от "
                                "руки):"),
                             this);
    label->setWordWrap(true);
    layout->addWidget(label);
    EditConclusions = new QPlainTextEdit(initial.Conclusions, this);
    EditConclusions->setObjectName(QStringLiteral("EditConclusions"));
    label->setBuddy(EditConclusions);
    // The stretch of 1 gives the spare height to the conclusions when the dialog grows.
    layout->addWidget(EditConclusions, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(480, 360);
}

// Trimming turns a text of blanks into an empty one, so conclusions of spaces alone count as not
// written. The values follow the order of the members in TReportAuthor and TReportTitle.
TReportTitle TFormReportTitle::Title() const
{
    return {
        {EditStudent->text().trimmed(), EditGroup->text().trimmed(), EditTeacher->text().trimmed()},
        EditConclusions->toPlainText().trimmed()};
}
