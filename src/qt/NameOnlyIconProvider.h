#pragma once
// Icons and type names for the file dialog from a file's name and kind alone. Qt's own provider
// reads the first bytes of every file it lists to guess its type, on the GUI thread: a file that
// blocks on read (/proc/kmsg, a named pipe behind a symbolic link) then hangs the whole program.

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace pendrel::qt {

class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase mimeTypes_;
};

}  // namespace pendrel::qt
