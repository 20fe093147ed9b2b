/*
 * Holds user input sent to windows while a wait is in progress and replays it afterwards in
 * arrival order. An application-wide event filter clones each held event along with its target
 * window. handOn sends the clones back through sendEvent, marking the one being delivered so the
 * filter lets it pass. While holding, Escape calls the escape callback instead of being held, and
 * every press, whether on arrival or on replay, calls the command callback.
 */
#include "platform/window/HeldInput.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace qf::platform {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

bool isPress(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::KeyPress || type == QEvent::TouchBegin || type == QEvent::TabletPress;
}

// Only called after the type was checked to be a key press or release, so the cast holds.
bool isEscape(const QEvent* event) {
    return static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

} // namespace

HeldInput::HeldInput(std::function<void()> escape, std::function<void()> command)
    : escape_(std::move(escape)), command_(std::move(command)) {
    QCoreApplication::instance()->installEventFilter(this);
}

HeldInput::~HeldInput() = default;

void HeldInput::setHolding(bool holding) {
    holding_ = holding;
}

void HeldInput::handOn() {
    while (!holding_ && !held_.empty()) {
        Held next = std::move(held_.front());
        held_.pop_front();
        if (!next.window)
            continue;
        delivering_ = next.event.get();
        QCoreApplication::sendEvent(next.window, next.event.get());
        delivering_ = nullptr;
    }
}

bool HeldInput::eventFilter(QObject* receiver, QEvent* event) {
    if (!receiver->isWindowType() || !isUserInput(event->type()))
        return false;
    // A replayed event passes through this filter again; it is let through here rather than held a
    // second time.
    if (event == delivering_) {
        if (isPress(event->type()))
            command_();
        return false;
    }
    const QEvent::Type type = event->type();
    if (holding_ && type == QEvent::KeyPress && isEscape(event)) {
        escapeDown_ = true;
        escape_();
        return true;
    }
    // Swallows the release of an Escape whose press cancelled, so no window sees it.
    if (escapeDown_ && type == QEvent::KeyRelease && isEscape(event)) {
        escapeDown_ = false;
        return true;
    }
    // Held events keep their order: a new one waits behind them even once nothing holds.
    if (!holding_ && held_.empty()) {
        if (isPress(type))
            command_();
        return false;
    }
    held_.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
    return true;
}

} // namespace qf::platform
