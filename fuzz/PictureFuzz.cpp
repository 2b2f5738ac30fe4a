// Arbitrary bytes as a picture, through FromBytes and through a file with Load, then decoded:
// both roads must agree, a refused picture must carry the decoder's message, a decoded one must
// hold exactly the rows and palette its header promises, and the parts that the cells show must
// hold exactly the whole picture's pixels there, or be refused for too many scans.
#include "Reference.h"
#include "Require.h"
#include "picture/Picture.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const TTempFolder& Scratch() {
    static const TTempFolder folder;
    return folder;
}

void CheckImage(const TImage& image, int width, int height) {
    Require(image.width == width && image.height == height, "image size differs from header");
    const bool indexed = image.format == TImage::TFormat::Indexed8;
    const int components = indexed ? 1 : 3;
    Require(image.bytesPerLine >= width * components, "rows shorter than the width");
    Require(image.bytesPerLine % 4 == 0, "rows not padded to whole words");
    Require(image.pixels.size() ==
                static_cast<std::size_t>(image.bytesPerLine) * static_cast<std::size_t>(height),
            "pixel buffer is not height rows");
    if (!indexed) {
        Require(image.palette.empty(), "a palette on an RGB image");
        return;
    }
    Require(!image.palette.empty() && image.palette.size() <= 236, "grey palette size");
    for (const std::uint32_t entry : image.palette) {
        Require((entry >> 24) == 0xff, "palette entry not opaque");
    }
    // A header may promise some thousand million pixels; a sample of rows keeps each run short.
    const int step = std::max(1, static_cast<int>(std::int64_t{width} * height / (1 << 20)));
    for (int y = 0; y < height; y += step) {
        const std::uint8_t* row =
            image.pixels.data() + static_cast<std::size_t>(y) * image.bytesPerLine;
        for (int x = 0; x < width; ++x) {
            Require(row[x] < image.palette.size(), "pixel index outside the palette");
        }
    }
}

// The cells' parts: from the corner, and centred as the first cell centres its picture.
void CheckParts(const TPicture& picture, const TImage& whole) {
    const int width = picture.Width();
    const int height = picture.Height();
    for (const TPictureRect rect : {TPictureRect{0, 0, 41, 41},
                                    TPictureRect{-(41 - width) / 2, -(41 - height) / 2, 41, 41}}) {
        std::shared_ptr<const TImage> part;
        try {
            part = picture.Part(rect);
        } catch (const TPictureError& error) {
            Require(error.what() == TPicture::TooManyScansMessage() ||
                        error.what() == TPicture::TooLongScansMessage(),
                    "a part refused for something else than its scans");
            return;
        }
        Require(part->format == whole.format && part->palette == whole.palette,
                "a part in another format");
        const std::size_t components = part->format == TImage::TFormat::Indexed8 ? 1 : 3;
        for (int y = 0; y < part->height; ++y) {
            const std::uint8_t* row =
                part->pixels.data() + static_cast<std::size_t>(y) * part->bytesPerLine;
            const std::uint8_t* there =
                whole.pixels.data() + static_cast<std::size_t>(part->top + y) * whole.bytesPerLine +
                static_cast<std::size_t>(part->left) * components;
            Require(std::memcmp(row, there, static_cast<std::size_t>(part->width) * components) ==
                        0,
                    "a part differs from the whole picture");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);

    std::optional<TPicture> fromBytes;
    std::string bytesError;
    try {
        fromBytes = TPicture::FromBytes(bytes);
    } catch (const TPictureError& error) {
        bytesError = error.what();
    }

    Scratch().Write("picture.jpg", std::string_view(reinterpret_cast<const char*>(data), size));
    // A file of unchanged size, time and inode is not read again, and one run writes many in
    // the same tick of the file system's clock: each gets a time of its own.
    static long written = 0;
    const std::timespec times[2] = {{0, 0}, {++written, 0}};
    ::utimensat(AT_FDCWD, (Scratch().Path() / "picture.jpg").c_str(), times, 0);
    std::optional<TPicture> loaded;
    std::string loadError;
    try {
        loaded = TPicture::Load((Scratch().Path() / "picture.jpg").string());
    } catch (const TPictureError& error) {
        loadError = error.what();
    }

    Require(fromBytes.has_value() == loaded.has_value(), "Load and FromBytes disagree");
    Require(bytesError == loadError, "Load and FromBytes fail differently");
    if (!fromBytes) {
        Require(reference::IsDecoderMessage(bytesError),
                "a refused picture without the decoder's number");
        return 0;
    }

    const int width = fromBytes->Width();
    const int height = fromBytes->Height();
    Require(width >= 1 && height >= 1 && width <= 65535 && height <= 65535, "header size");
    Require(loaded->Width() == width && loaded->Height() == height, "Load reads another size");

    const auto image = fromBytes->Image();
    Require(image != nullptr, "Image() gave nothing");
    Require(fromBytes->Image() == image, "a second Image() decoded again");
    const TPicture copy = *fromBytes;
    Require(copy.Image() == image, "a copy decoded again");
    CheckImage(*image, width, height);
    CheckParts(*loaded, *image);
    return 0;
}
