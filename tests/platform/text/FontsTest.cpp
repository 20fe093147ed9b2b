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
        const char* family;
        int pixels;
        bool italic;
    };
    const Case cases[] = {
        {"MS Sans Serif", 11, false},   {"MS Sans Serif", 13, true},   {"MS Sans Serif", 13, false},
        {"Times New Roman", 13, false}, {"Times New Roman", 13, true},
    };
    const QString text = QStringLiteral("This was made by : R o w a n   H a l e, Ted");
    for (const Case& c : cases) {
        if (installed(c.family))
            continue; // the design face itself: nothing stands in
        QFont design = qf::platform::pixelFont(c.family, c.pixels);
        design.setItalic(c.italic);
        QFont resolved = design;
        resolved.setFamily(qf::platform::installedFamily(c.family));
        EXPECT_NE(resolved.family(), design.family()) << c.family;
        EXPECT_EQ(QFontInfo(resolved).family(), QFontInfo(design).family()) << c.family;
        EXPECT_EQ(drawn(resolved, text), drawn(design, text)) << c.family << " " << c.pixels;
    }
}

} // namespace
