#include "ByteFacts.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr char kLf = '\n';
constexpr char kCr = '\r';
constexpr char kCtrlZ = '\x1A';

// Anything but a CR before the end of its physical line is text that the reader skips, or a
// second Ctrl-Z that makes one more, empty, line.
bool HasTextBehind(const std::vector<char>& bytes, std::size_t ctrlZ) {
    for (std::size_t i = ctrlZ + 1; i < bytes.size() && bytes[i] != kLf; ++i) {
        if (bytes[i] != kCr) {
            return true;
        }
    }
    return false;
}

} // namespace

TByteFacts ScanBytes(const std::string& path) {
    TByteFacts facts;
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    int line = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        const bool last = i + 1 == bytes.size();
        if (byte == kLf) {
            facts.hasLf = true;
            ++line;
        } else if (byte == kCr) {
            // A CR before LF or before another CR, or the file's last byte, changes no text.
            if (!last && bytes[i + 1] != kLf && bytes[i + 1] != kCr && facts.loneCrLine == 0) {
                facts.loneCrLine = line;
            }
        } else if (byte == kCtrlZ) {
            if (facts.ctrlZLine == 0 && HasTextBehind(bytes, i)) {
                facts.ctrlZLine = line;
            }
        } else if (byte == '\xE2' && i + 2 < bytes.size() && bytes[i + 1] == '\x84' &&
                   bytes[i + 2] == '\x96') {
            if (facts.utf8MarkerLine == 0) {
                facts.utf8MarkerLine = line;
            }
        }
    }
    return facts;
}
