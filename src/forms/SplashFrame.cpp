#include "forms/SplashFrame.h"

#include "forms/About.h"
#include "host/Directory.h"
#include "host/FileState.h"
#include "host/UserFolders.h"
#include "platform/pictures/KeptFrame.h"
#include "platform/text/FontConfiguration.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QProxyStyle>
#include <algorithm>

extern char** environ;

namespace qf::forms {

namespace {

std::string keptFramePath() {
    return host::cacheFolder() + "/splash-frame";
}

std::string paletteColours(const QPalette& palette) {
    std::string colours;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            colours += std::to_string(palette
                                          .color(static_cast<QPalette::ColorGroup>(group),
                                                 static_cast<QPalette::ColorRole>(role))
                                          .rgba()) +
                       ' ';
    return colours;
}

// What the environment says about scaling, the platform's theme and fonts.
std::vector<std::string> environmentSay() {
    std::vector<std::string> say;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable = *entry;
        for (const std::string_view prefix :
             {"QT_", "FONTCONFIG_", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_CURRENT_DESKTOP=",
              "DESKTOP_SESSION=", "HOME="})
            if (variable.substr(0, prefix.size()) == prefix)
                say.emplace_back(variable);
    }
    std::sort(say.begin(), say.end());
    return say;
}

// A proxy has no name of its own: the style it stands on draws.
std::string styleName(const QStyle* style) {
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        return styleName(proxy->baseStyle());
    return style->name().toStdString();
}

std::vector<std::string> facts(const TForm3& splash) {
    std::vector<std::string> facts{
        "build " + host::fileState("/proc/self/exe"),
        std::string("qt ") + qVersion(),
        "platform " + QGuiApplication::platformName().toStdString(),
        "scale " + std::to_string(splash.devicePixelRatioF()),
        "style " + styleName(splash.style()),
        "palette " + paletteColours(splash.palette()),
    };
    for (const QString& text : TForm3::texts())
        facts.push_back("text " + text.toStdString());
    for (std::string& variable : environmentSay())
        facts.push_back("environment " + std::move(variable));
    return facts;
}

QSize deviceSize(const TForm3& splash) {
    return splash.size() * splash.devicePixelRatioF();
}

// The families the splash's text is drawn in.
std::vector<std::string> families(const TForm3& splash) {
    std::vector<std::string> families;
    for (const QLabel* label : splash.findChildren<QLabel*>())
        families.push_back(QFontInfo(label->font()).family().toStdString());
    return families;
}

} // namespace

bool hasKeptSplashFrame() {
    return host::fileExists(keptFramePath());
}

SplashFrame keptSplashFrame(const TForm3& splash) {
    SplashFrame frame{{}, facts(splash), deviceSize(splash)};
    frame.kept = platform::readKeptFrame(keptFramePath(), frame.facts, frame.deviceSize);
    return frame;
}

void keepSplashFrame(TForm3& splash, const SplashFrame& frame) {
    // Drawn as the splash's backing store draws it: the same painting, at the same scale.
    const QImage drawn = splash.grab().toImage();
    // Shown on a screen of another scale than the one it was made for, it would never fit.
    if ((!frame.kept.isNull() && drawn == frame.kept) || drawn.size() != frame.deviceSize)
        return;
    // Nothing to report when it cannot be kept: the next start is no slower than this one.
    static_cast<void>(platform::keepFrame(
        keptFramePath(), {frame.facts, platform::fontFilesOf(families(splash))}, drawn));
}

} // namespace qf::forms
