// The teacher's commands without a window:
//   signalbench --variants TEMPLATE.sblab --count K --out FOLDER [--seed S]
//   signalbench --check FILES… [--key key.csv] [--csv OUT.csv] [--report OUT.pdf]
#pragma once

#include <QStringList>

class QTextStream;

// Exit statuses of the teacher's commands.
enum TTeacherExit {
    teDone = 0, // every file written, or every file checked (whatever the verdicts)
    teFailed = 1, // an output could not be written
    teUsage = 2,
    teUnreadable = 3, // the template, or a file to check, could not be read (still listed)
};

// True when the command line asks for one of the teacher's commands.
bool IsTeacherInvocation(int argc, char **argv);

// The commands on a QCoreApplication that exists (a QGuiApplication for --report).
int RunTeacherMode(const QStringList &arguments, QTextStream &out, QTextStream &err);

// The entry from main(), before any QApplication exists.
int TeacherMain(int argc, char **argv);
