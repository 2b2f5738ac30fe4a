#include "FrameHints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t MotifHintsAtom(xcb_connection_t* connection) {
    static const char kName[] = "_MOTIF_WM_HINTS";
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom == XCB_ATOM_NONE) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::strlen(kName), kName), nullptr);
        if (reply) {
            atom = reply->atom;
            std::free(reply);
        }
    }
    return atom;
}

} // namespace

TFrameHints::TFrameHints(QWidget& window) : QObject(&window), window(window) {
    window.installEventFilter(this);
}

// The first show event comes once the native window exists and before it is mapped. Qt writes
// its hints when it makes the native window, which it keeps while the window is hidden: once is
// enough, and the filter would otherwise see every event of the window.
bool TFrameHints::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window && event->type() == QEvent::Show) {
        Write();
        window.removeEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
}

void TFrameHints::Write() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window.windowHandle()) {
        return;
    }
    // The offscreen platform answers as X, without a connection.
    xcb_connection_t* connection = x11->connection();
    if (!connection) {
        return;
    }
    const xcb_atom_t atom = MotifHintsAtom(connection);
    if (atom == XCB_ATOM_NONE) {
        return;
    }
    const std::uint32_t hints[5] = {kFlags, kFunctions, kDecorations, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), atom, atom, 32, 5, hints);
    xcb_flush(connection);
}
