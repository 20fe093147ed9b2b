#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>

class QEvent;

namespace qf::platform {

// The clicks and keys that come while a handler waits, held as a busy program's would be and
// handed to their windows in their order once no handler waits. They are taken where Qt hands
// them to a window, before any widget sees them, and given back there, so that the widget they
// reach is found as if they had just come.
class HeldInput : public QObject {
public:
    // escape runs on Esc instead of holding it; command runs as a click or a key reaches its
    // window to be handled, now or handed on: the user's next command begins.
    HeldInput(std::function<void()> escape, std::function<void()> command);
    ~HeldInput() override;

    void setHolding(bool holding);
    // Hands the held events on while nothing holds them; one that starts a wait leaves the rest
    // held until that wait has ended.
    void handOn();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    struct Held {
        QPointer<QObject> window;
        std::unique_ptr<QEvent> event;
    };
    std::function<void()> escape_;
    std::function<void()> command_;
    std::deque<Held> held_;
    const QEvent* delivering_ = nullptr; // the held event being handed on now
    bool holding_ = false;
    bool escapeDown_ = false; // the release of a taken Esc is taken too
};

} // namespace qf::platform
