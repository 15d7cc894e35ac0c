/*
 * Keeps the recent list under one key of a QSettings store that is opened anew for each read and
 * write, so a file name set by SetRecentSetupsFile takes effect from the next call.
 */
#include "RecentSetups.h"

#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace {

const QString RecentKey = QStringLiteral("recentSetups");

QString &storeFile()
{
    static QString file;
    return file;
}

std::unique_ptr<QSettings> settings()
{
    if (!storeFile().isEmpty())
        return std::make_unique<QSettings>(storeFile(), QSettings::IniFormat);
    return std::make_unique<QSettings>(QStringLiteral("signalbench"),
                                       QStringLiteral("signalbench"));
}

void store(const QStringList &paths)
{
    settings()->setValue(RecentKey, paths);
}

} // namespace

QStringList RecentSetups()
{
    QStringList paths = settings()->value(RecentKey).toStringList();
    paths.removeAll(QString());
    paths.removeDuplicates();
    return paths.mid(0, RecentSetupCount);
}

void AddRecentSetup(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = RecentSetups();
    paths.removeAll(absolute);
    paths.prepend(absolute);
    store(paths.mid(0, RecentSetupCount));
}

void RemoveRecentSetup(const QString &path)
{
    QStringList paths = RecentSetups();
    // The path is removed both as given and in absolute form: AddRecentSetup stores absolute
    // paths, so a relative name alone would match nothing.
    paths.removeAll(path);
    paths.removeAll(QFileInfo(path).absoluteFilePath());
    store(paths);
}

void SetRecentSetupsFile(const QString &iniFile)
{
    storeFile() = iniFile;
}
