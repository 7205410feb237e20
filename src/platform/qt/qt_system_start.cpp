// The parts of QtSystem that the start-up needs: where it opens, and telling why it does not.
#include "platform/qt/qt_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>

#include "platform/qt/file_name_codec.h"
#include "platform/qt/qt_text.h"

namespace zembrel::platform::qt {

std::u16string QtSystem::fullPath(std::u16string_view path) const
{
    QString full = toQString(path);
    if (!full.startsWith(QLatin1Char('/')))
        full = toQString(currentFolder()) + QLatin1Char('/') + full;
    // As a shell's cd reads it: "a/.." is "", whatever "a" links to.
    return toU16(QDir::cleanPath(full));
}

std::filesystem::path QtSystem::userListsFolder() const
{
    // The documents folder of the XDG user folders (~/Documents, or the name the desktop gave it
    // in the user's language): where a person keeps files of their own, shown by every file
    // manager and file dialog, unlike the hidden ~/.local/share.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return std::filesystem::path(QFile::encodeName(documents).toStdString()) / "Zembrel";
}

std::filesystem::path QtSystem::samplesFolder() const
{
    const QDir here(QCoreApplication::applicationDirPath());
    return QFile::encodeName(QDir::cleanPath(here.filePath(QStringLiteral(ZEMBREL_SAMPLES_FROM_BIN))))
        .toStdString();
}

std::u16string QtSystem::controlPath(const std::filesystem::path& path) const
{
    return FileNameCodec::current().decode(path.native());
}

void QtSystem::reportAtStart(const Failure& failure)
{
    // One line, as command-line tools say why they stop: the path first, then the report's
    // sentences.
    QString line = QStringLiteral("zembrel: ");
    if (!failure.subject().empty())
        line += displayName(toQString(failure.subject())) + QStringLiteral(": ");
    line += toQString(failure.description()).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n');
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace zembrel::platform::qt
