/*
 * Decodes the pictures compiled into the program as resources, each on its first request, and
 * keeps them until the program ends in function-local statics that callers share by reference.
 */
#include "BuiltInPictures.h"

#include "BuiltInPictureFiles.h"

#include "qtshared/QtImage.h"

#include <QFile>
#include <QIcon>
#include <QPixmap>

#include <vector>

// The resources live in a static library, whose unreferenced initialiser the linker would drop.
// Q_INIT_RESOURCE must stand outside any namespace.
static void InitPictures() { Q_INIT_RESOURCE(pictures); }

namespace {

TPicture FromResource(const TBuiltInPictureFile& picture) {
    static const bool registered = [] {
        InitPictures();
        return true;
    }();
    (void)registered;
    QFile file(QStringLiteral(":/pictures/") + QLatin1String(picture.name));
    if (!file.open(QIODevice::ReadOnly)) {
        throw TPictureError(std::string("Cannot open the built-in picture ") + picture.name);
    }
    const QByteArray bytes = file.readAll();
    return TPicture::FromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

} // namespace

// A read or decode that throws leaves the static unset, so the next call tries again; the other
// two getters behave alike.
const TPicture& SquarePicture() {
    static const TPicture picture = FromResource(kSquarePictureFile);
    return picture;
}

const TPicture& BackgroundPicture() {
    static const TPicture picture = FromResource(kBackgroundPictureFile);
    return picture;
}

const TPicture& LeafPicture() {
    static const TPicture picture = FromResource(kLeafPictureFile);
    return picture;
}

// Converts the leaf anew at each call; QPixmap needs the GUI application to exist first.
QIcon LeafIcon() { return QIcon(QPixmap::fromImage(ToQImage(LeafPicture().Image()))); }
