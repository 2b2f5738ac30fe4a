#include "quiz/Cp1251Decoder.h"

#include "quiz/Errors.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr char kUnassigned = '\x98';
constexpr std::string_view kUnassignedUtf8 = "\xC2\x98";

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

} // namespace

bool TCp1251Decoder::IsAscii(std::string_view bytes) {
    // No early exit: the plain OR loop vectorises, and most task lines are all ASCII.
    unsigned char all = 0;
    for (char c : bytes) {
        all |= static_cast<unsigned char>(c);
    }
    return all < 0x80;
}

TCp1251Decoder::~TCp1251Decoder() {
    if (converter != kNoConverter) {
        iconv_close(converter);
    }
}

std::string TCp1251Decoder::Decode(std::string_view bytes) {
    if (IsAscii(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() * 2);
    for (;;) {
        const std::size_t cut = bytes.find(kUnassigned);
        Convert(bytes.substr(0, cut), out);
        if (cut == std::string_view::npos) {
            return out;
        }
        out.append(kUnassignedUtf8);
        bytes.remove_prefix(cut + 1);
    }
}

void TCp1251Decoder::Convert(std::string_view bytes, std::string& out) {
    if (bytes.empty()) {
        return;
    }
    if (converter == kNoConverter) {
        converter = iconv_open("UTF-8", "CP1251");
        if (converter == kNoConverter) {
            const int error = errno;
            throw TTaskFileError(std::strerror(error));
        }
    }
    // Every CP1251 character takes at most three bytes in UTF-8.
    const std::size_t start = out.size();
    out.resize(start + bytes.size() * 3);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* to = out.data() + start;
    std::size_t toLeft = out.size() - start;
    if (iconv(converter, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) {
        const int error = errno;
        out.resize(start);
        throw TTaskFileError(std::strerror(error));
    }
    out.resize(out.size() - toLeft);
}
