/*
 * Answers the file dialog's icon and type-name requests by asking the file system what kind of
 * entry it is, then looking up regular files by name in the MIME database both methods share. No
 * file is opened.
 */
#include "qt/NameOnlyIconProvider.h"

#include <QGuiApplication>

namespace pendrel::qt {

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const
{
    // Tested before isDir, since a root is a directory too.
    if (info.isRoot()) return icon(QAbstractFileIconProvider::Drive);
    if (info.isDir()) return icon(QAbstractFileIconProvider::Folder);
    const QIcon plain = icon(QAbstractFileIconProvider::File);
    // isFile follows links, so a link to a pipe keeps the plain icon.
    if (!info.isFile()) return plain;
    const QMimeType mime = mimeTypes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    // Falls back from the exact type's theme icon to the generic one, then to plain.
    return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), plain));
}

// The words are Qt's own, so that its translations name the kinds in the user's language.
QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    if (info.isRoot()) return QGuiApplication::translate("QAbstractFileIconProvider", "Drive");
    if (info.isFile()) {
        const QMimeType mime = mimeTypes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
    if (info.isDir()) return QGuiApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms");
    if (info.isSymLink())
        return QGuiApplication::translate("QAbstractFileIconProvider", "Shortcut", "All other platforms");
    return QGuiApplication::translate("QAbstractFileIconProvider", "Unknown");
}

}  // namespace pendrel::qt
