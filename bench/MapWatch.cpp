#include "MapWatch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdexcept>
#include <utility>

namespace {

// Windows come and go while they are looked at; a window gone is simply not the one sought.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

} // namespace

TMapWatch::TMapWatch(const std::string& displayName) {
    XSetErrorHandler(IgnoreError);
    display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        throw std::runtime_error("cannot open X display " + displayName);
    }
    // A window manager reparents clients into frames; the frame's map is what reaches the root.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
}

TMapWatch::~TMapWatch() { XCloseDisplay(display); }

void TMapWatch::Drain() {
    XSync(display, False);
    XEvent event;
    while (XPending(display) > 0) {
        XNextEvent(display, &event);
    }
    frameNames.clear();
}

std::optional<TMapWatch::TClock::time_point> TMapWatch::WaitMapped(const std::string& name,
                                                                   TClock::time_point deadline) {
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            const auto arrived = TClock::now();
            if (event.type == ReparentNotify) {
                // The client is named before it asks to be mapped; its frame is mapped after, by
                // when a program that quits at its first paint may already be gone.
                frameNames[event.xreparent.parent] = NameOf(event.xreparent.window);
            } else if (event.type == MapNotify) {
                const auto frame = frameNames.find(event.xmap.window);
                const std::string mapped =
                    frame != frameNames.end() ? frame->second : NameOf(event.xmap.window);
                if (mapped == name) {
                    return arrived;
                }
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

std::string TMapWatch::NameOf(unsigned long window) {
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    for (const auto& [property, type] :
         {std::pair{netWmName, utf8}, std::pair{XA_WM_NAME, XA_STRING}}) {
        Atom actualType = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(display, window, property, 0, 1024, False, type,
                                              &actualType, &format, &items, &after, &data);
        std::string text;
        if (status == Success && data != nullptr && format == 8) {
            text.assign(reinterpret_cast<const char*>(data), items);
        }
        if (data != nullptr) {
            XFree(data);
        }
        if (!text.empty()) {
            return text;
        }
    }
    return {};
}
