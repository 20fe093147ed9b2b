/*
 * Hands out the drive and folder pictures as function-local statics. Each is loaded from resources
 * on the first call of its function and then shared by reference. Only the leaf picture is changed
 * after loading: it gets a mask that makes its background colour see-through.
 */
#include "platform/pictures/FileSystemPictures.h"

#include "Resources.h"

#include <QBitmap>
#include <QImage>

namespace qf::platform {

namespace {

// The leaf picture is drawn on a background colour, taken from its bottom-left pixel, that is
// meant to be see-through.
QPixmap withTransparentBackground(QPixmap picture) {
    // A picture that failed to load has no pixel to sample, so it is returned as it is.
    if (picture.isNull())
        return picture;
    const QColor background = picture.toImage().pixelColor(0, picture.height() - 1);
    // MaskInColor makes every pixel of the background colour transparent, wherever it appears in
    // the picture, not only along the edge.
    picture.setMask(picture.createMaskFromColor(background, Qt::MaskInColor));
    return picture;
}

} // namespace

const QPixmap& drivePicture(host::DriveType type) {
    static const QPixmap floppy = resources::picture(QStringLiteral("pictures/drive_floppy.png"));
    static const QPixmap hard = resources::picture(QStringLiteral("pictures/drive_hard.png"));
    static const QPixmap network = resources::picture(QStringLiteral("pictures/drive_network.png"));
    static const QPixmap cdrom = resources::picture(QStringLiteral("pictures/drive_cdrom.png"));
    static const QPixmap ram = resources::picture(QStringLiteral("pictures/drive_ram.png"));
    // Fixed drives, and any value outside the listed cases, fall through to the hard disk picture.
    switch (type) {
    case host::DriveType::Removable:
        return floppy;
    case host::DriveType::Remote:
        return network;
    case host::DriveType::CdRom:
        return cdrom;
    case host::DriveType::Ram:
        return ram;
    case host::DriveType::Fixed:
        break;
    }
    return hard;
}

const QPixmap& folderPicture(FolderPicture kind) {
    static const QPixmap open = resources::picture(QStringLiteral("pictures/folder_open.png"));
    static const QPixmap closed = resources::picture(QStringLiteral("pictures/folder_closed.png"));
    static const QPixmap leaf =
        withTransparentBackground(resources::picture(QStringLiteral("pictures/leaf.png")));
    // Leaf, and any value outside the listed cases, falls through to the leaf picture.
    switch (kind) {
    case FolderPicture::Open:
        return open;
    case FolderPicture::Closed:
        return closed;
    case FolderPicture::Leaf:
        break;
    }
    return leaf;
}

} // namespace qf::platform
