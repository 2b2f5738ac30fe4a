#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TJpegSource;

// A file that cannot be opened, or whose JPEG header is not valid; what() is the user's message.
class TPictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decoded pixels, shared by every picture loaded from the same bytes.
struct TImage {
    enum class TFormat { Rgb24, Indexed8 };
    int width = 0;
    int height = 0;
    int bytesPerLine = 0; // a multiple of 4, so that a QImage can wrap the rows without a copy
    TFormat format = TFormat::Rgb24;
    std::vector<std::uint8_t> pixels;   // height rows of bytesPerLine bytes
    std::vector<std::uint32_t> palette; // Indexed8 only: 0xffRRGGBB per index
};

// A JPEG picture: its bytes read whole and its header checked on load, decoded the first
// time it is drawn. Copies are cheap and share the decoded image.
class TPicture {
public:
    // Throws TPictureError: "Cannot open file \"<absolute path>\". <strerror>" or "JPEG error #N".
    static TPicture Load(const std::string& path);
    // For pictures compiled into the program; throws TPictureError like Load.
    static TPicture FromBytes(const std::vector<std::uint8_t>& bytes);

    int Width() const;  // from the header
    int Height() const; // from the header
    // Decodes on the first call. Never throws: a picture whose data turns out to be damaged
    // beyond what the decoder can fill in comes back as a mid-grey square of the header's size.
    std::shared_ptr<const TImage> Image() const;

    // How many pictures this process has decoded so far: pictures loaded from identical bytes
    // decode once between them, which only this count can show.
    static long DecodeCount();

private:
    explicit TPicture(std::shared_ptr<const TJpegSource> source);
    std::shared_ptr<const TJpegSource> source;
};
