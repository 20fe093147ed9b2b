#include "platform/window/Explore.h"

#include "platform/window/FileManager.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDesktopServices>

namespace qf::platform {

namespace {

// The receiver QDesktopServices hands file URLs to.
class FolderOpener : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~FolderOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
public slots:
    void open(const QUrl& url) {
        // Decoded to bytes, not to a QString, so that every name arrives as it is on disk.
        const QByteArray path =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        openInFileManager(path.toStdString());
    }
};

} // namespace

QUrl directoryUrl(const std::string& directory) {
    const QByteArray bytes(directory.data(), static_cast<qsizetype>(directory.size()));
    return QUrl(QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/")),
                QUrl::StrictMode);
}

void exploreDirectory(const std::string& directory) {
    QDesktopServices::openUrl(directoryUrl(directory));
}

void sendFoldersToFileManager() {
    QDesktopServices::setUrlHandler(QStringLiteral("file"), new FolderOpener(qApp), "open");
}

} // namespace qf::platform

#include "Explore.moc"
