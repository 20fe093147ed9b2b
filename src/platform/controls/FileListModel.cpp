/*
 * Serves a name list to a list view, turning a row's bytes into display text only when the view
 * asks for that row. A byte-string copy of all names is built on demand and dropped on every
 * reset.
 */
#include "platform/controls/FileListModel.h"

#include "platform/text/DisplayText.h"

#include <QSize>

namespace qf::platform {

namespace {
constexpr int itemHeight = 15;
}

QString displayName(std::string_view name) {
    QString text = toDisplay(name);
    for (QChar& c : text) {
        // A control character c below 0x20 becomes U+2400 + c, so a newline (0x0A) shows as
        // U+240A; DEL has its own symbol at U+2421.
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7F)
            c = QChar(0x2421);
    }
    return text;
}

void FileListModel::setNames(host::NameList names) {
    beginResetModel();
    names_ = std::move(names);
    // Dropping the cached copy here makes the next strings() call rebuild it from the new names.
    strings_.reset();
    endResetModel();
}

const std::vector<std::string>& FileListModel::strings() const {
    if (!strings_)
        strings_ = names_.strings();
    return *strings_;
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayName(names_[static_cast<std::size_t>(index.row())]);
    case Qt::SizeHintRole:
        return QSize(1, itemHeight); // the view stretches rows to its width
    default:
        return {};
    }
}

} // namespace qf::platform
