#include "SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum TTargetKind {
    tkNew, // no file there yet (or none that can be reached: the write says why)
    tkRegular,
    tkStream, // a character device or a named pipe: written through
    tkRefused,
};

struct TTarget
{
    TTargetKind Kind = tkNew;
    mode_t Mode = 0;
    QString Reason;
};

QByteArray nativeName(const QString &name)
{
    return QFile::encodeName(name);
}

// What the name is, following symbolic links, without opening it.
TTarget targetOf(const QString &name)
{
    struct stat st
    {
    };
    if (::stat(nativeName(name).constData(), &st) != 0) {
        if (errno == ELOOP)
            return {tkRefused, 0, QStringLiteral("символические ссылки образуют петлю")};
        return {};
    }
    const mode_t mode = st.st_mode;
    if (S_ISREG(mode))
        return {tkRegular, mode, {}};
    if (S_ISCHR(mode) || S_ISFIFO(mode))
        return {tkStream, mode, {}};
    if (S_ISDIR(mode))
        return {tkRefused, mode, QStringLiteral("это папка, а не файл")};
    if (S_ISSOCK(mode))
        return {tkRefused, mode, QStringLiteral("не является файлом: это сокет")};
    if (S_ISBLK(mode))
        return {tkRefused, mode, QStringLiteral("не является файлом: это блочное устройство")};
    return {tkRefused, mode, QStringLiteral("не является файлом")};
}

TFileWriteResult failed(const QString &name, const QString &reason = QString())
{
    return {false, name, reason};
}

// The reason of a failed write through a stream, where the system's error says it plainly.
QString streamFault(int error, mode_t mode)
{
    switch (error) {
    case ENXIO:
        return S_ISFIFO(mode) ? QStringLiteral("из канала никто не читает")
                              : QStringLiteral("устройство недоступно");
    case EPIPE:
        return QStringLiteral("читающий процесс закрыл канал");
    default:
        return {};
    }
}

// Writes through a character device or a pipe. Opening does not wait: a pipe nobody reads is
// refused at once instead of blocking the program; the writing then blocks as a stream does.
TFileWriteResult writeThrough(const QString &name, const QByteArray &bytes, mode_t mode)
{
    const int fd
        = ::open(nativeName(name).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failed(name, streamFault(errno, mode));
    struct stat st
    {
    };
    // Replaced by a regular file or a folder since it was looked at: never written through.
    if (::fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        ::close(fd);
        return failed(name);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        ::close(fd);
        return failed(name);
    }
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : ENOSPC;
            ::close(fd);
            return failed(name, streamFault(error, st.st_mode));
        }
        at += written;
        left -= written;
    }
    if (::close(fd) != 0)
        return failed(name, streamFault(errno, st.st_mode));
    return {true, {}, {}};
}

// The complete content beside the target, on the disk, waiting for the rename. Unbuffered, so
// a short write (a full disk, a file size limit) is seen here and not only at the commit.
bool stage(QSaveFile &file, const QByteArray &bytes)
{
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        && file.write(bytes) == bytes.size() && ::fsync(file.handle()) == 0;
}

// The file a rename lands on: a symbolic link is followed to its target, as QSaveFile does.
QString finalName(const QString &name)
{
    QFileInfo info(name);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

} // namespace

TFileWriteResult CheckFileWritable(const QString &name)
{
    if (name.isEmpty())
        return failed(name, QStringLiteral("нет имени файла"));
    const TTarget target = targetOf(name);
    if (target.Kind == tkRefused)
        return failed(name, target.Reason);
    if (target.Kind == tkStream)
        return {true, {}, {}};
    const QString folder = QFileInfo(finalName(name)).absolutePath();
    const QByteArray native = nativeName(folder);
    struct stat st
    {
    };
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return failed(
            name, QStringLiteral("папка %1 не существует").arg(QDir::toNativeSeparators(folder)));
    if (::access(native.constData(), W_OK | X_OK) != 0)
        return failed(
            name,
            QStringLiteral("папка %1 недоступна для записи").arg(QDir::toNativeSeparators(folder)));
    return {true, {}, {}};
}

TFileWriteResult WriteFileAtomically(const QString &name, const QByteArray &bytes)
{
    return WriteFilesTogether({TFileContent {name, bytes}});
}

TFileWriteResult WriteFilesTogether(const std::vector<TFileContent> &files)
{
    // An uncommitted QSaveFile removes what it wrote when it goes: an early return leaves
    // every target as it was.
    std::vector<std::unique_ptr<QSaveFile>> staged;
    std::vector<std::pair<const TFileContent *, mode_t>> streams;
    for (const TFileContent &file : files) {
        if (file.Name.isEmpty())
            return failed(file.Name, QStringLiteral("нет имени файла"));
        const TTarget target = targetOf(file.Name);
        if (target.Kind == tkRefused)
            return failed(file.Name, target.Reason);
        if (target.Kind == tkStream) {
            streams.emplace_back(&file, target.Mode);
            continue;
        }
        auto save = std::make_unique<QSaveFile>(file.Name);
        if (!stage(*save, file.Bytes))
            return failed(file.Name);
        staged.push_back(std::move(save));
    }
    for (const auto &[file, mode] : streams) {
        const TFileWriteResult result = writeThrough(file->Name, file->Bytes, mode);
        if (!result)
            return result;
    }
    for (const std::unique_ptr<QSaveFile> &save : staged) {
        if (!save->commit())
            return failed(save->fileName());
    }
    return {true, {}, {}};
}

QString FileWriteFailedMessage(const QString &name, const QString &reason)
{
    const QString shown = QDir::toNativeSeparators(name);
    if (!reason.isEmpty())
        return QStringLiteral("Не удаётся записать файл %1: %2.").arg(shown, reason);
    return QStringLiteral("Не удаётся записать файл ") + shown
        + QStringLiteral(".\nПроверьте, что папка существует и доступна для записи "
                         "и что на диске достаточно места.");
}
