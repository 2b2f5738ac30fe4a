#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TJpegSource;

// A file that cannot be opened, or a picture that cannot be shown; what() is the user's message.
class TPictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decoded pixels: the whole picture, or a part of it.
struct TImage {
    enum class TFormat { Rgb24, Indexed8 };
    int left = 0; // where these pixels lie in the whole picture
    int top = 0;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0; // a multiple of 4, so that a QImage can wrap the rows without a copy
    TFormat format = TFormat::Rgb24;
    std::vector<std::uint8_t> pixels;   // height rows of bytesPerLine bytes
    std::vector<std::uint32_t> palette; // Indexed8 only: 0xffRRGGBB per index
};

// A rectangle of a picture's pixels.
struct TPictureRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const TPictureRect&) const = default;
};

// What libjpeg reads of a picture's header, before any of its data.
struct TPictureHeader {
    // Colour: YCbCr or RGB, the screen's colours. Cmyk and Ycck are printing colours, which the
    // decoder cannot turn into the screen's: such a picture decodes as a grey square.
    enum class TColours { Grey, Colour, Cmyk, Ycck, Other };
    int width = 0;
    int height = 0;
    TColours colours = TColours::Other;
    bool progressive = false;
    bool multiScan = false; // progressive, or a baseline picture stored in several scans
};

// A JPEG picture: its bytes read and its header checked on load, decoded when asked for. Copies
// are cheap and share what has been decoded. Pictures belong to the user-interface thread: none
// of this may be used from two threads.
//
// What the program shows of a picture file is Load followed by Part for the rectangle that a
// cell shows; a checker that decodes what a cell shows calls the same two.
class TPicture {
public:
    // Throws TPictureError: "Cannot open file \"<absolute path>\". <reason>" for a file that
    // cannot be opened or read, is no regular file or is longer than TPictureFile::kMostBytes,
    // or "JPEG error #N" when the header is not valid. A file unchanged since it was last shown
    // (the same file, size and modification time) is not read again for the parts shown of it.
    static TPicture Load(const std::string& path);
    // For pictures compiled into the program; throws TPictureError like Load.
    static TPicture FromBytes(const std::vector<std::uint8_t>& bytes);

    int Width() const;  // from the header
    int Height() const; // from the header
    // Reads the file again, as Image() does, when its bytes are no longer held; throws like Load.
    const TPictureHeader& Header() const;

    // The whole picture, decoded on the first call. Never throws: a picture whose data turns out
    // to be damaged beyond what the decoder can fill in, or that has more scans than
    // kMostScans or kMostScanBlocks allow, comes back as a mid-grey square of the header's size.
    std::shared_ptr<const TImage> Image() const;
    // The whole picture as Image() gives it, decoded without being kept when it has not been
    // decoded yet: for a picture shown only through a copy made of it, such as one stretched over
    // a window, which would otherwise stay in memory twice.
    std::shared_ptr<const TImage> ImageNotKept() const;
    // The pixels of `part` that lie in the picture, the same as Image() has there, decoded from
    // no more of the file than they need and held without the rest of the picture. A damaged
    // picture gives mid-grey as Image() does. Throws TPictureError "JPEG error: more than 100
    // scans" for a picture with more than kMostScans scans, and TooLongScansMessage() for one
    // whose scans pass over more than kMostScanBlocks; the markers tell both before any decode.
    std::shared_ptr<const TImage> Part(TPictureRect part) const;

    // How a decode of every row of the picture by the program's decoder ends: Whole, Mended when
    // libjpeg met data missing or damaged and filled in what it could not read (the child sees
    // a part of the picture grey or smeared), Grey when it gave up and a cell draws a mid-grey
    // square. Keeps none of the rows: this is the checker's question about a picture whose cells
    // may show only a corner of it. Throws TPictureError as Part does for scans past the limits,
    // and std::bad_alloc when the decoder ran out of memory.
    enum class TDecoding { Whole, Mended, Grey };
    TDecoding DecodeEveryRow() const;

    // Each scan of a progressive picture is a pass over the whole picture: a file of a few
    // kilobytes may ask for thousands. Real encoders write 10 scans for a colour picture and 6
    // for a grey one, and those that tune their scans stay within a few dozen.
    static constexpr int kMostScans = 100;
    // What TPicture::Part says of a picture with more than kMostScans scans.
    static std::string TooManyScansMessage();
    // Each scan costs the decoder a visit to every block of the components that it holds, even
    // when it holds no data: the blocks of all the scans together are held to 32 passes over the
    // largest picture's one component, about 0.15 s on the development machine. Ten scans of the
    // largest colour picture come to less than 16.
    static constexpr std::int64_t kMostScanBlocks = std::int64_t{32} * (8192 / 8) * (8192 / 8);
    // What TPicture::Part says of a picture whose scans pass over more than kMostScanBlocks.
    static std::string TooLongScansMessage();

    // How many decodes this thread has made so far: pictures loaded from an unchanged file
    // decode once between them, which only this count can show.
    static long DecodeCount();

private:
    struct TState;
    explicit TPicture(std::shared_ptr<TState> state);
    std::shared_ptr<TState> state; // shared by the copies
};
