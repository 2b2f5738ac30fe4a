// A click on a window of an X display, timed as the user sees it: from the mouse button's
// release (XTest, processed by the server) to the last change of the window's pixels, found by
// reading the window's image until it has stayed the same for a quiet time. The image is read
// through shared memory (XShmGetImage), a fraction of a millisecond a read, so that the reads
// are far finer than what they time; a change is dated at the middle of the read that saw it.
// Prints the seconds; exit status 1 when nothing changed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// The window's pixels, read again and again into one shared segment.
class TWindowImage {
public:
    TWindowImage(Display* display, Window window, const XWindowAttributes& attributes)
        : display(display), window(window) {
        image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth),
                                ZPixmap, nullptr, &info, static_cast<unsigned>(attributes.width),
                                static_cast<unsigned>(attributes.height));
        if (image == nullptr) {
            return;
        }
        bytes = static_cast<std::size_t>(image->bytes_per_line) *
                static_cast<std::size_t>(image->height);
        info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        info.shmaddr = image->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
        info.readOnly = False;
        attached = XShmAttach(display, &info) != 0;
        XSync(display, False);
        // Gone once both have detached, however this process ends.
        shmctl(info.shmid, IPC_RMID, nullptr);
    }
    ~TWindowImage() {
        if (attached) {
            XShmDetach(display, &info);
        }
        if (image != nullptr) {
            shmdt(info.shmaddr);
            image->data = nullptr;
            XDestroyImage(image);
        }
    }
    bool Valid() const { return attached; }
    bool Read(std::vector<char>& pixels) {
        if (!XShmGetImage(display, window, image, 0, 0, AllPlanes)) {
            return false;
        }
        pixels.assign(image->data, image->data + bytes);
        return true;
    }

private:
    Display* display;
    Window window;
    XShmSegmentInfo info{};
    XImage* image = nullptr;
    std::size_t bytes = 0;
    bool attached = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench-settle WINDOW X Y QUIET_MS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "bench-settle: cannot open the display\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const auto quiet = std::chrono::milliseconds(std::atoi(argv[4]));
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, attributes.root, std::atoi(argv[2]), std::atoi(argv[3]),
                          &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    XSync(display, False);
    auto reader = std::make_unique<TWindowImage>(display, window, attributes);
    std::vector<char> last;
    std::vector<char> pixels;
    if (!reader->Valid() || !reader->Read(last)) {
        std::fprintf(stderr, "bench-settle: cannot read the window's image\n");
        return 2;
    }

    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    const auto released = TClock::now();
    auto changed = released;
    bool anyChange = false;
    const auto deadline = released + std::chrono::seconds(10);
    for (auto now = released; now - changed < quiet && now < deadline; now = TClock::now()) {
        const auto asked = TClock::now();
        if (!reader->Read(pixels)) {
            break;
        }
        if (pixels != last) {
            changed = asked + (TClock::now() - asked) / 2;
            anyChange = true;
            last.swap(pixels);
        }
    }
    reader.reset();
    XCloseDisplay(display);
    if (!anyChange) {
        std::fprintf(stderr, "bench-settle: the window did not change\n");
        return 1;
    }
    std::printf("%.9f\n", std::chrono::duration<double>(changed - released).count());
    return 0;
}
