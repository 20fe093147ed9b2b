// A design family is asked for by the name of the face it is drawn in, to spare Qt's search for
// a missing family's fallbacks; the face, and so every pixel, must stay the same.
#include "platform/text/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

bool installed(const QString& family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QImage drawn(QFont font, const QString& text) {
    font.setStyleStrategy(QFont::NoFontMerging);
    QImage image(220, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    return image;
}

class Fonts : public ::testing::Test {
protected:
    void SetUp() override {
        if (!installed("Liberation Sans") || !installed("Liberation Serif"))
            GTEST_SKIP() << "the Liberation fonts are not installed";
        qf::platform::installFontSubstitutes();
    }
};

TEST_F(Fonts, InstalledFamilyIsTheFamilyOrItsFirstInstalledSubstitute) {
    QFont::insertSubstitutions("Quillfen Missing Face",
                               {"Quillfen Missing Too", "Liberation Serif"});
    struct Case {
        QString family;
        QString expected;
    };
    const Case cases[] = {
        {"Liberation Sans", "Liberation Sans"},
        {"liberation sans", "liberation sans"}, // Qt matches family names in any case
        {"Quillfen Missing Face", "Liberation Serif"},
        {"Quillfen Missing Too", "Quillfen Missing Too"}, // nothing installed to stand in
    };
    for (const Case& c : cases)
        EXPECT_EQ(qf::platform::installedFamily(c.family).toStdString(), c.expected.toStdString());
    QFont::removeSubstitutions("Quillfen Missing Face");
}

TEST_F(Fonts, TheInstalledFamilyDrawsTheSamePixelsAsTheDesignFamily) {
    struct Case {
        QFont font;
        bool italic;
    };
    const Case cases[] = {
        {qf::platform::dialogFont(), false}, {qf::platform::systemFont(), true},
        {qf::platform::systemFont(), false}, {qf::platform::browserFont(), false},
        {qf::platform::browserFont(), true},
    };
    const QString text = QStringLiteral("This was made by : R o w a n   H a l e, Ted");
    for (const Case& c : cases) {
        const QString family = c.font.family();
        if (installed(family))
            continue; // the design face itself: nothing stands in
        QFont design = c.font;
        design.setItalic(c.italic);
        QFont resolved = design;
        resolved.setFamily(qf::platform::installedFamily(family));
        EXPECT_NE(resolved.family(), design.family()) << family.toStdString();
        EXPECT_EQ(QFontInfo(resolved).family(), QFontInfo(design).family()) << family.toStdString();
        EXPECT_EQ(drawn(resolved, text), drawn(design, text))
            << family.toStdString() << " " << design.pixelSize();
    }
}

} // namespace
