// The setups opened or saved last, newest first: the one thing the program keeps from one
// start to the next, in the user's settings (QSettings) or, for tests, in a file of their own.
#pragma once

#include <QString>
#include <QStringList>

constexpr int RecentSetupCount = 5;

// The absolute paths, newest first, at most RecentSetupCount.
QStringList RecentSetups();
// Puts a path first (once), dropping the oldest beyond RecentSetupCount.
void AddRecentSetup(const QString &path);
void RemoveRecentSetup(const QString &path);

// Keeps the list in the given INI file instead of the user's settings; an empty name goes
// back to the user's settings.
void SetRecentSetupsFile(const QString &iniFile);
