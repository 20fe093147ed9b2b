/*
 * Loads pictures from Qt's ':/' resource root, as raw bytes or pixmaps.
 */
#include "Resources.h"

#include <QFile>

namespace qf::resources {

QByteArray pictureBytes(const QString& name) {
    QFile file(QStringLiteral(":/") + name);
    // A missing resource yields empty bytes.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QPixmap picture(const QString& name) {
    return QPixmap(QStringLiteral(":/") + name);
}

} // namespace qf::resources
