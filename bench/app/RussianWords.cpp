/*
 * Fills gaps in Qt's Russian texts by two routes that are installed together on the application
 * object. Texts looked up through translators are answered from a small table keyed by context and
 * source text. The size column of file dialogs is rewritten by a proxy model, which an
 * application-wide event filter attaches. What neither route covers falls through to the next
 * translator or to the source model.
 */
#include "RussianWords.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QTranslator>

#include <cstring>

namespace {

struct TWord
{
    const char *Context;
    const char *Source;
    const char *Russian;
};

// Source texts of the toolkit that its Russian file lacks or leaves in English.
constexpr TWord Words[] = {
    {"QAbstractFileIconProvider", "Folder", "Папка"},
    {"QAbstractFileIconProvider", "Drive", "Диск"},
    {"QAbstractFileIconProvider", "File", "Файл"},
    {"QPlatformTheme", "OK", "ОК"},
    {"QPlatformTheme", "&OK", "&ОК"},
    // The button texts of the desktops' own themes.
    {"QGnomeTheme", "&OK", "&ОК"},
    {"QGnomeTheme", "OK", "ОК"},
};

class TSupplementTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    // No translation file is loaded here, so the base class would report an empty translator, and
    // Qt announces no language change for one.
    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // A null result sends Qt on to the next translator, so words missing from the table still
        // get Qt's own translation.
        return RussianSupplement(context, sourceText);
    }
};

// The size column of a file dialog with Russian units; everything else as the model gives it.
class TRussianSizes : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // Column 1 of QFileSystemModel is the size; folders keep the text the model gives them.
        if (files && role == Qt::DisplayRole && index.column() == 1) {
            const QModelIndex source = mapToSource(index);
            if (!files->isDir(source))
                return RussianFileSize(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Gives every file dialog of the program the Russian sizes before it is first shown.
class TFileDialogWords : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Polish arrives before the first show. A dialog that already has a proxy model keeps it,
        // so a repeated Polish does not stack a second one.
        if (event->type() == QEvent::Polish) {
            if (auto *dialog = qobject_cast<QFileDialog *>(watched);
                dialog && !dialog->proxyModel())
                dialog->setProxyModel(new TRussianSizes(dialog));
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QString RussianSupplement(const char *context, const char *sourceText)
{
    if (!context || !sourceText)
        return {};
    for (const TWord &word : Words) {
        if (std::strcmp(word.Context, context) == 0 && std::strcmp(word.Source, sourceText) == 0)
            return QString::fromUtf8(word.Russian);
    }
    return {};
}

QString RussianFileSize(qint64 bytes)
{
    const QChar space(0x00a0);
    if (bytes < 1024)
        return QString::number(bytes) + space + QStringLiteral("байт");
    static const char *const units[] = {"КиБ", "МиБ", "ГиБ", "ТиБ"};
    double value = double(bytes) / 1024.0;
    int unit = 0;
    // Stops at the last unit, so huge sizes stay in ТиБ. For 3221225472 bytes the value goes
    // 3145728, 3072, 3 while unit reaches 2, giving "3,00 ГиБ".
    while (value >= 1024.0 && unit + 1 < int(std::size(units))) {
        value /= 1024.0;
        ++unit;
    }
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')) + space
        + QString::fromUtf8(units[unit]);
}

void InstallRussianSupplement()
{
    QCoreApplication *application = QCoreApplication::instance();
    // The translator's object name marks the supplement as installed, so a second call adds
    // neither another translator nor another event filter.
    if (!application || application->findChild<QObject *>(QStringLiteral("RussianSupplement")))
        return;
    auto *translator = new TSupplementTranslator(application);
    translator->setObjectName(QStringLiteral("RussianSupplement"));
    QCoreApplication::installTranslator(translator);
    // Owned by the translator, so the filter lives exactly as long as the marker object found
    // above.
    auto *dialogs = new TFileDialogWords(translator);
    application->installEventFilter(dialogs);
}
