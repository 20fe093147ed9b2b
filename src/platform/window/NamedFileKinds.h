#pragma once

#include <QFileIconProvider>

namespace qf::platform {

// The kind of file Qt's file dialog shows in its Type column, told from the name alone. Qt's own
// provider reads the first bytes of every file whose name does not tell its kind (a .vol, a name
// without extension), on the window's thread as each listing comes in: a drive that hangs froze
// the window there, and a slow one held it for a read per file.
class NamedFileKinds : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override;
};

} // namespace qf::platform
