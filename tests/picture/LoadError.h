#pragma once
#include "picture/Picture.h"

#include <string>

// What TPicture::Load throws for the path, or "(loaded)" when the picture loads: an error that
// a table of cases can compare as a text.
inline std::string LoadError(const std::string& path) {
    try {
        TPicture::Load(path);
    } catch (const TPictureError& error) {
        return error.what();
    }
    return "(loaded)";
}
