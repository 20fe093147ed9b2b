/*
 * Tells a file's kind from its extension alone, never its contents; anything that is not a file
 * keeps Qt's own naming.
 */
#include "platform/window/NamedFileKinds.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace qf::platform {

QString NamedFileKinds::type(const QFileInfo& info) const {
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType kind = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    // A type with no description shows its MIME name instead.
    return kind.comment().isEmpty() ? kind.name() : kind.comment();
}

} // namespace qf::platform
